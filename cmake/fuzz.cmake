# libFuzzer targets, built with clang under ASan and UBSan.
set(fuzz_targets text_to_number number_to_text project_line line_rewrite)
add_library(hwsdup_fuzz_support STATIC fuzz/memory_file.cc)
target_link_libraries(hwsdup_fuzz_support PUBLIC hwsdup_core)
foreach(name ${fuzz_targets})
  add_executable(${name}_fuzz fuzz/${name}_fuzz.cc)
  target_link_libraries(${name}_fuzz PRIVATE hwsdup_fuzz_support)
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
endforeach()
