# The compile of a CMSI into its configuration image, without widgets; and the non-conformity
# acceptance dialog.
add_library(panel_compile STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ChannelConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompileLists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompileRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CmsiCompiler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigCompile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImageBuild.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NonConformity.cpp
)
target_include_directories(panel_compile PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(panel_compile PUBLIC panel_image model store langtext Qt6::Core)

add_library(panel_compile_ui STATIC ${CMAKE_CURRENT_LIST_DIR}/FormVignette.cpp ${CMAKE_CURRENT_LIST_DIR}/CompileDialogBoxes.cpp)
target_link_libraries(panel_compile_ui PUBLIC panel_compile Qt6::Widgets)
