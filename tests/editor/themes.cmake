# The theme panel, theme files and the settings file.
foreach(name themes_settings_test themes_files_test themes_panel_test)
  skorvel_add_test(${name} SOURCES editor/${name}.cpp LIBS skorvel_themes skorvel_fonts)
  target_include_directories(${name} PRIVATE editor)
endforeach()
