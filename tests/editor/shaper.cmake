foreach(name shaper_model_test shaper_pointer_test shaper_draw_test)
  skorvel_add_test(${name} SOURCES editor/${name}.cpp LIBS skorvel_shaper skorvel_fonts)
  target_include_directories(${name} PRIVATE editor)
endforeach()
