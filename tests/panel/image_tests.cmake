# The binary file writer and the configuration image format.
solvane_add_test(NAME panel_image_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/image/ClassfileTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/image/PanelCharsetTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/image/ImageFormatTest.cpp
    LIBS panel_image imagecheck_decoder handimage testsupport)
