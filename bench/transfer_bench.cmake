# Download time through the serial link against the simulated panel at 19200 baud.
add_executable(transfer_bench transfer_bench.cpp)
target_link_libraries(transfer_bench PRIVATE panel_link panelsim_lib)
