# probe_bench: what the try of the working database in a child process adds to the editor's start,
# on the built database and on the full-size configuration.
add_executable(probe_bench ${CMAKE_CURRENT_LIST_DIR}/ProbeBench.cpp)
target_link_libraries(probe_bench PRIVATE bench_support store)
# It runs the editor beside it as the probe.
add_dependencies(probe_bench SolvanePc)
