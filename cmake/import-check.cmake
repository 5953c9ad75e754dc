# Checks the shipped exe's PE header and imports against what Windows XP
# offers: tests/exe/imports-<arch>.txt lists every DLL function it may
# import. A new import fails until someone has confirmed that XP has it and
# added it to the list.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(import_list ${CMAKE_SOURCE_DIR}/tests/exe/imports-win64.txt)
  set(nt_version 5.02)
else()
  set(import_list ${CMAKE_SOURCE_DIR}/tests/exe/imports-win32.txt)
  set(nt_version 5.01)
endif()
add_test(NAME exe.imports_and_header
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/exe/check_exe.py
          --objdump ${CMAKE_OBJDUMP} --imports ${import_list}
          --subsystem-version ${nt_version} --license ${CMAKE_SOURCE_DIR}/LICENSE
          ${hwsdup_exe})
