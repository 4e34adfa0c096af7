# The parameter controls: the two level faders and the text sliders and switches.
add_library(skorvel_controls STATIC
  ControlText.cpp
  DoubleClick.cpp
  Fader.cpp
  Params.cpp
  Shadow.cpp
  TextBool.cpp
  TextSlider.cpp
  ValueText.cpp)
target_link_libraries(skorvel_controls PUBLIC skorvel_widgets PRIVATE skorvel_warnings)
set_target_properties(skorvel_controls PROPERTIES POSITION_INDEPENDENT_CODE ON)
