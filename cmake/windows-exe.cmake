# What makes hwsdup.exe a proper Windows program: a manifest and version
# information (app/hwsdup.rc.in), a PE header that XP accepts, and the same
# bytes from every build of the same sources.

# The file description is the title without its version, taken from
# text/messages.inc (the one place of the Japanese texts) and written in
# octal escapes, which every resource compiler reads as the same bytes.
file(STRINGS ${CMAKE_SOURCE_DIR}/text/messages.inc title_entry REGEX "^HWSDUP_MESSAGE\\(kTitle, ")
string(REGEX MATCHALL "\"[^\"]*\"" title_pieces "${title_entry}")
string(REPLACE "\"" "" title_escaped "${title_pieces}")
string(REPLACE ";" "" title_escaped "${title_escaped}")
string(REGEX MATCH " Ver\\.([0-9]+)\\.([0-9]+)$" title_version "${title_escaped}")
if(NOT title_version)
  message(FATAL_ERROR "text/messages.inc: kTitle does not end in a version (Ver.N.NN)")
endif()
math(EXPR title_minor "${CMAKE_MATCH_2}")
if(NOT CMAKE_MATCH_1 EQUAL PROJECT_VERSION_MAJOR OR NOT title_minor EQUAL PROJECT_VERSION_MINOR)
  message(FATAL_ERROR "The title says${title_version} but project() says ${PROJECT_VERSION}")
endif()
string(REGEX REPLACE " Ver\\.[0-9.]+$" "" title_escaped "${title_escaped}")
# (A loop over the text, not a list: the "[" in it would stop a CMake list
# from splitting.)
set(HWSDUP_FILE_DESCRIPTION "")
while(NOT title_escaped STREQUAL "")
  if(title_escaped MATCHES "^\\\\x([0-9a-fA-F][0-9a-fA-F])")
    math(EXPR byte "0x${CMAKE_MATCH_1}")
    math(EXPR high "${byte} / 64")
    math(EXPR middle "${byte} / 8 % 8")
    math(EXPR low "${byte} % 8")
    string(APPEND HWSDUP_FILE_DESCRIPTION "\\${high}${middle}${low}")
    string(SUBSTRING "${title_escaped}" 4 -1 title_escaped)
  else()
    string(SUBSTRING "${title_escaped}" 0 1 character)
    string(APPEND HWSDUP_FILE_DESCRIPTION "${character}")
    string(SUBSTRING "${title_escaped}" 1 -1 title_escaped)
  endif()
endwhile()

# The copyright line, year and all, as LICENSE states it.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE HWSDUP_COPYRIGHT REGEX "^Copyright \\(c\\) [0-9]+ " LIMIT_COUNT 1)
if(NOT HWSDUP_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR ...'")
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(HWSDUP_MANIFEST_ARCHITECTURE amd64)
else()
  set(HWSDUP_MANIFEST_ARCHITECTURE x86)
endif()
set(HWSDUP_MANIFEST_FILE ${CMAKE_BINARY_DIR}/resources/hwsdup.manifest)
configure_file(${CMAKE_SOURCE_DIR}/app/hwsdup.manifest.in ${HWSDUP_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/app/hwsdup.rc.in ${CMAKE_BINARY_DIR}/resources/hwsdup.rc @ONLY)
target_sources(hwsdup PRIVATE ${CMAKE_BINARY_DIR}/resources/hwsdup.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/resources/hwsdup.rc APPEND PROPERTY
             OBJECT_DEPENDS ${HWSDUP_MANIFEST_FILE})

if(MSVC)
  # The manifest is in the resources; the linker must not add its own.
  target_link_options(hwsdup PRIVATE /MANIFEST:NO)
elseif(MINGW)
  # Windows XP is NT 5.1 (XP x64 is 5.2). No time stamp in the header, and
  # no source path in the objects, so that two clones give the same bytes.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(nt_version 5 2)
  else()
    set(nt_version 5 1)
  endif()
  list(GET nt_version 0 nt_major)
  list(GET nt_version 1 nt_minor)
  target_link_options(hwsdup PRIVATE
    -Wl,--major-subsystem-version,${nt_major},--minor-subsystem-version,${nt_minor}
    -Wl,--major-os-version,${nt_major},--minor-os-version,${nt_minor}
    -Wl,--no-insert-timestamp
    # No symbol table: users have no use for it.
    -s)
endif()
