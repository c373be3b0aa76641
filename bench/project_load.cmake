# Shared by the benchmark programs: data folders and the full-size configuration.
add_library(bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/BenchData.cpp ${CMAKE_CURRENT_LIST_DIR}/FullSizeProject.cpp)
target_include_directories(bench_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_support PUBLIC store Qt6::Core)

# project_load: loads a project file into a data folder's database, measures a full-size load
# against isql-fb running the same statements, or the peak memory of loads of hostile files.
add_executable(project_load ${CMAKE_CURRENT_LIST_DIR}/ProjectLoad.cpp)
target_link_libraries(project_load PRIVATE bench_support store)
target_compile_definitions(project_load PRIVATE ISQL_FB_PATH="${ISQL_FB}")
