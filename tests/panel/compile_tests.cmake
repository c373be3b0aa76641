# The compile of a configuration into its image, and the acceptance dialog.
solvane_add_test(NAME panel_compile_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/compile/CompileFixture.cpp
        ${CMAKE_CURRENT_LIST_DIR}/compile/GoldenImageTest.cpp
    LIBS panel_compile imagecheck_decoder handimage testsupport
    DATABASE)
