# Benchmarks, run natively from the release preset; the test command does
# not run them.
find_package(benchmark REQUIRED)
add_executable(hwsdup_bench bench/rewrite_bench.cc)
target_include_directories(hwsdup_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(hwsdup_bench PRIVATE hwsdup_core benchmark::benchmark)
