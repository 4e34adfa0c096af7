# The two deliverables. The Linux build gives skorvel.clap; a MinGW cross build gives the
# skorvel.vst3 bundle.
if(WIN32)
  set(SKORVEL_PLUGIN_FORMATS vst3)
else()
  set(SKORVEL_PLUGIN_FORMATS vst3)
endif()

dpf_add_plugin(skorvel
  TARGETS ${SKORVEL_PLUGIN_FORMATS}
  FILES_DSP processor/maindsp.cpp)
target_include_directories(skorvel PUBLIC "${CMAKE_SOURCE_DIR}/processor")
# The kit's headers are not held to our warning flags.
target_include_directories(skorvel SYSTEM PUBLIC "${DPF_ROOT_DIR}/distrho")
target_link_libraries(skorvel-dsp PUBLIC skorvel_processor)
target_link_libraries(skorvel-dsp PRIVATE skorvel_warnings skorvel_strict_fp)

if(NOT WIN32)
  skorvel_add_clap(skorvel)
  skorvel_add_static(skorvel)
endif()
