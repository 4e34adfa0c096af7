# One sanitizer per build tree, applied to everything built in it (kit included),
# so that a report can never come from a half-instrumented call chain.
if(SKORVEL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(SKORVEL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT SKORVEL_SANITIZE STREQUAL "")
  message(FATAL_ERROR "SKORVEL_SANITIZE must be address, thread or empty")
endif()
