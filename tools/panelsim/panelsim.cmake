# The simulated panel: a library the tests and the benchmark start in-process, and the program
# anyone can run beside the editor.
find_package(Threads REQUIRED)

add_library(panelsim_lib STATIC
    ${CMAKE_CURRENT_LIST_DIR}/PanelSimulator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimOptions.cpp
)
target_include_directories(panelsim_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(panelsim_lib PUBLIC solvane_util Qt6::Core Threads::Threads)

add_executable(panelsim ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(panelsim PRIVATE panelsim_lib)
