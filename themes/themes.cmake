# The theme panel, theme files and the per-user settings file.
add_library(skorvel_themes STATIC
  Settings.cpp)
target_include_directories(skorvel_themes PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(skorvel_themes PUBLIC skorvel_widgets PRIVATE skorvel_warnings)
set_target_properties(skorvel_themes PROPERTIES POSITION_INDEPENDENT_CODE ON)
