# editor_bench: the full-size configuration in the main window (offscreen): the tree items against
# the model's recording views, and the mean time to show the page of a bus or a rack.
add_executable(editor_bench ${CMAKE_CURRENT_LIST_DIR}/EditorBench.cpp)
target_include_directories(editor_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/model)
target_link_libraries(editor_bench PRIVATE bench_support editor_shell editor_parts editor_scenario_viewer model store)
