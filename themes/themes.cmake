# The theme panel, theme files and the per-user settings file.
add_library(skorvel_themes STATIC
  RGBASlider.cpp
  ScaleDropdown.cpp
  Settings.cpp
  TextButton.cpp
  ThemeFiles.cpp
  ThemeSelector.cpp)
target_include_directories(skorvel_themes PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
# The kit's file dialog options; its headers are not held to our warning flags.
target_include_directories(skorvel_themes SYSTEM PUBLIC "${DPF_ROOT_DIR}/distrho")
target_link_libraries(skorvel_themes PUBLIC skorvel_widgets PRIVATE skorvel_warnings)
set_target_properties(skorvel_themes PROPERTIES POSITION_INDEPENDENT_CODE ON)
