# The binary file writer and the configuration image format. No widgets: Qt Core only.
add_library(panel_image STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Classfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelCharset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageRecords.cpp
)
target_include_directories(panel_image PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(panel_image PUBLIC store Qt6::Core)
