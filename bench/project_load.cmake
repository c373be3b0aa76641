# project_load: loads a project file into a data folder's database, or measures a full-size load
# against isql-fb running the same statements.
add_executable(project_load ${CMAKE_CURRENT_LIST_DIR}/ProjectLoad.cpp ${CMAKE_CURRENT_LIST_DIR}/FullSizeProject.cpp)
target_link_libraries(project_load PRIVATE store)
target_compile_definitions(project_load PRIVATE ISQL_FB_PATH="${ISQL_FB}")
