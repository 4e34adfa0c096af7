# The two deliverables: a MinGW cross build gives the skorvel.vst3 bundle, the Linux build
# skorvel.clap. The Linux build also makes a Linux VST3 bundle, so that the VST3 test host
# exercises the kit's VST3 code without Wine.
dpf_add_plugin(skorvel
  TARGETS vst3
  FILES_DSP processor/maindsp.cpp
  FILES_UI editor/mainui.cpp editor/mainui_draw.cpp editor/mainui_files.cpp editor/mainui_host.cpp
           editor/mainui_input.cpp)
target_include_directories(skorvel PUBLIC "${CMAKE_SOURCE_DIR}/processor")
# The kit's headers are not held to our warning flags.
target_include_directories(skorvel SYSTEM PUBLIC "${DPF_ROOT_DIR}/distrho")
target_link_libraries(skorvel-dsp PUBLIC skorvel_processor)
target_link_libraries(skorvel-dsp PRIVATE skorvel_warnings skorvel_strict_fp)
target_link_libraries(skorvel-ui PUBLIC skorvel_editor_parts skorvel_controls skorvel_shaper skorvel_themes skorvel_fonts
  PRIVATE skorvel_warnings)

if(NOT WIN32)
  skorvel_add_clap(skorvel)
  skorvel_add_static(skorvel)
endif()
