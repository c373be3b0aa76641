# model_bench: builds the full-size configuration through the model, saves it, and times loading
# it into the tree against one plain read of the tables the load reads.
add_executable(model_bench ${CMAKE_CURRENT_LIST_DIR}/ModelBench.cpp)
target_link_libraries(model_bench PRIVATE bench_support model store)
