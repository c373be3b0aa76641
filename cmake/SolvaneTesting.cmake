# solvane_add_test(NAME name SOURCES ... LIBS ... [DATABASE] [NO_MAIN] [SERIAL] [X_CASES filter])
# One GoogleTest program whose cases CTest lists and runs one by one, each in its own process.
# Called from tests/ only, which finds GoogleTest and Qt Test when the tests are built.
# DATABASE marks tests that open the embedded Firebird engine: they let through the character-set
# converters the engine's client keeps for the whole process, and check every other leak. NO_MAIN:
# the sources bring their own main (for a QApplication, say). SERIAL: its cases run while no other
# test runs, for those that hold the time a window waits to a bound a machine full of other tests
# would spoil. X_CASES: the cases matching the GoogleTest filter start X servers of their own and
# run one at a time: a server that ends while another starts may leave it a display nobody reaches.
function(solvane_add_test)
    cmake_parse_arguments(T "DATABASE;NO_MAIN;SERIAL" "NAME;X_CASES" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    if(NOT T_NO_MAIN)
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    if(T_DATABASE)
        target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/EngineLeakSuppressions.cpp)
    endif()
    target_compile_definitions(${T_NAME} PRIVATE SOLVANE_BUILD_BIN="${CMAKE_BINARY_DIR}/bin")
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(serial FALSE)
    if(T_SERIAL)
        set(serial TRUE)
    endif()
    set(others "*")
    if(T_X_CASES)
        gtest_discover_tests(${T_NAME}
            DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
            TEST_FILTER "${T_X_CASES}"
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial} RESOURCE_LOCK x_display)
        if(T_X_CASES STREQUAL "*")
            return()
        endif()
        set(others "-${T_X_CASES}")
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        TEST_FILTER "${others}"
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" RUN_SERIAL ${serial})
endfunction()
