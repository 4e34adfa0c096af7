# The curve editor: its point model, its drawing and its pointer handling.
add_library(skorvel_shaper STATIC Shaper.cpp ShaperDraw.cpp ShaperPointer.cpp)
target_link_libraries(skorvel_shaper PUBLIC skorvel_widgets PRIVATE skorvel_warnings)
set_target_properties(skorvel_shaper PROPERTIES POSITION_INDEPENDENT_CODE ON)
