# Our own code builds with these; the kit's sources keep their own flags.
add_library(skorvel_warnings INTERFACE)
if(MSVC)
  target_compile_options(skorvel_warnings INTERFACE /W4)
else()
  target_compile_options(skorvel_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion)
endif()

# The audio code must give the same bits as a plain evaluation in source order.
add_library(skorvel_strict_fp INTERFACE)
if(NOT MSVC)
  target_compile_options(skorvel_strict_fp INTERFACE -ffp-contract=off -fno-fast-math)
endif()
