# solvane_add_test(NAME name SOURCES ... LIBS ... [DATABASE])
# One GoogleTest program whose cases CTest lists one by one. DATABASE marks tests that open the
# embedded Firebird engine: LeakSanitizer cannot follow the engine's threads, so leak detection is
# off for them only, and each runs with its own lock folder.
function(solvane_add_test)
    cmake_parse_arguments(T "DATABASE" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT SOLVANE_TESTS)
        return()
    endif()
    find_package(GTest REQUIRED)
    include(GoogleTest)
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(env "QT_QPA_PLATFORM=offscreen" "SOLVANE_BUILD_BIN=${CMAKE_BINARY_DIR}/bin")
    if(T_DATABASE)
        list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        PROPERTIES ENVIRONMENT "${env}")
endfunction()
