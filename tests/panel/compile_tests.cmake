# The compile of a configuration into its image, and the acceptance dialog.
solvane_add_test(NAME panel_compile_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/compile/CompileConfigurations.cpp
        ${CMAKE_CURRENT_LIST_DIR}/compile/GoldenImageTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/compile/RoutingImageTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/compile/CompileCasesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/compile/CmsiCompilerTest.cpp
    LIBS panel_compile imagecheck_decoder handimage modeltestsupport
    DATABASE)

solvane_add_test(NAME panel_compile_rules_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/compile/NonConformityTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/compile/ChannelConfigTest.cpp
    LIBS panel_compile)

solvane_add_test(NAME panel_compile_ui_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/compile/FormVignetteTest.cpp
    LIBS panel_compile_ui)

# A compiled configuration through the transfer window to the simulated panel and back.
solvane_add_test(NAME panel_compile_window_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/compile/CompileConfigurations.cpp
        ${CMAKE_CURRENT_LIST_DIR}/compile/CompileAndDownloadTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/link/LinkTestSupport.cpp
    LIBS panel_compile panel_link_ui panelsim_lib modeltestsupport
    DATABASE)
if(TARGET panel_compile_window_tests)
    target_include_directories(panel_compile_window_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/link)
endif()
