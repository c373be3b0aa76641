# compile_bench: compiles the largest CMSI of the full-size configuration and compares the time
# with one plain read of the rows its image takes from.
add_executable(compile_bench ${CMAKE_CURRENT_LIST_DIR}/CompileBench.cpp)
target_link_libraries(compile_bench PRIVATE bench_support panel_compile model store)
