# The DPF kit is used from a private copy in the build tree: the installed sources stay
# untouched, and the patch files beside this script (each with its reason in its header)
# are applied to the copy.
set(DPF_ROOT "/usr/share/dpf" CACHE PATH "Installed DPF kit sources (read only)")
if(NOT EXISTS "${DPF_ROOT}/distrho/DistrhoPlugin.hpp")
  message(FATAL_ERROR "DPF kit not found in ${DPF_ROOT}; run scripts/setup or set DPF_ROOT")
endif()

set(SKORVEL_DPF_DIR "${CMAKE_BINARY_DIR}/dpf")
file(GLOB SKORVEL_DPF_PATCHES "${CMAKE_CURRENT_LIST_DIR}/dpf-patches/*.patch")
list(SORT SKORVEL_DPF_PATCHES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SKORVEL_DPF_PATCHES}
  "${CMAKE_CURRENT_LIST_DIR}/dpf-patches")

# The copy is redone when the kit, the patches or this script change. The kit is known by a hash of its
# files, not by a package version, which a DPF_ROOT outside the package does not have; hashing
# the kit's few hundred files takes some tens of milliseconds. Its files and folders are also
# configure dependencies, so that a build alone notices a new kit: an upgrade may give files
# older times than the build's, but it renames them into their folders, which get new times.
function(skorvel_kit_hash DIR OUT)
  file(GLOB_RECURSE _entries LIST_DIRECTORIES true "${DIR}/*")
  list(SORT _entries)
  set(_all "")
  foreach(_entry IN LISTS _entries)
    # The kit links some resources to files of other packages, which need not exist.
    if(IS_SYMLINK "${_entry}")
      file(READ_SYMLINK "${_entry}" _hash)
    elseif(IS_DIRECTORY "${_entry}")
      set(_hash "folder")
    else()
      file(SHA256 "${_entry}" _hash)
    endif()
    string(APPEND _all "${_entry} ${_hash}\n")
    if(NOT IS_SYMLINK "${_entry}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_entry}")
    endif()
  endforeach()
  string(SHA256 _hash "${_all}")
  set(${OUT} "${_hash}" PARENT_SCOPE)
endfunction()

# This script is in the stamp too, for a change in how the copy is made.
skorvel_kit_hash("${DPF_ROOT}" _kit_hash)
file(SHA256 "${CMAKE_CURRENT_LIST_FILE}" _script_hash)
set(_stamp "${DPF_ROOT};${_kit_hash};${_script_hash}")
foreach(_patch IN LISTS SKORVEL_DPF_PATCHES)
  file(SHA256 "${_patch}" _hash)
  string(APPEND _stamp ";${_hash}")
endforeach()
set(_stamp_file "${SKORVEL_DPF_DIR}/.skorvel-patch-stamp")
set(_old_stamp "")
if(EXISTS "${_stamp_file}")
  file(READ "${_stamp_file}" _old_stamp)
endif()

if(NOT _old_stamp STREQUAL _stamp)
  find_program(SKORVEL_PATCH_TOOL patch)
  if(NOT SKORVEL_PATCH_TOOL)
    message(FATAL_ERROR "The tool 'patch' is needed to patch the DPF kit copy and is not installed; "
      "run scripts/setup (or apt-get install patch)")
  endif()
  message(STATUS "Preparing the DPF kit copy in ${SKORVEL_DPF_DIR}")
  file(REMOVE_RECURSE "${SKORVEL_DPF_DIR}")
  file(COPY "${DPF_ROOT}/" DESTINATION "${SKORVEL_DPF_DIR}")
  # The copy keeps the installed files' old times, so a file that a dropped or changed patch
  # no longer touches would look older than its object files and not be rebuilt.
  file(GLOB_RECURSE _kit_files "${SKORVEL_DPF_DIR}/*")
  file(TOUCH_NOCREATE ${_kit_files})
  foreach(_patch IN LISTS SKORVEL_DPF_PATCHES)
    # Every context line must match: a hunk that fits only loosely may land in the wrong place
    # after a kit upgrade. No backup files: a hunk that lands a few lines off would leave one.
    execute_process(COMMAND "${SKORVEL_PATCH_TOOL}" -p1 --batch --forward --silent --fuzz=0
        --no-backup-if-mismatch -i "${_patch}"
      WORKING_DIRECTORY "${SKORVEL_DPF_DIR}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "DPF patch ${_patch} did not apply to the kit copy in ${SKORVEL_DPF_DIR} "
        "(${_rc}); remake it for this kit:\n${_out}")
    endif()
  endforeach()
  file(WRITE "${_stamp_file}" "${_stamp}")
endif()

set(DPF_EXAMPLES OFF CACHE BOOL "" FORCE)
set(DPF_LIBRARIES OFF CACHE BOOL "" FORCE)
add_subdirectory("${SKORVEL_DPF_DIR}" "${CMAKE_BINARY_DIR}/dpf-build" EXCLUDE_FROM_ALL)

# The kit's drawing library (windows, OpenGL, NanoVG), also for the widgets and their tests.
dpf__add_dgl_opengl()

# The kit's CMake module has no CLAP target; this follows its VST3 recipe.
function(skorvel_add_clap NAME)
  dpf__create_dummy_source_list(_no_srcs)
  dpf__add_module("${NAME}-clap" ${_no_srcs})
  dpf__add_plugin_main("${NAME}-clap" "clap")
  dpf__add_ui_main("${NAME}-clap" "clap" TRUE)
  dpf__set_module_export_list("${NAME}-clap" "clap")
  target_link_libraries("${NAME}-clap" PRIVATE "${NAME}-dsp" "${NAME}-ui")
  set_target_properties("${NAME}-clap" PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin"
    OUTPUT_NAME "${NAME}"
    PREFIX ""
    SUFFIX ".clap")
endfunction()

# The whole plug-in linked into a static library, for tests that drive the processor
# through the kit's own exporter without a plug-in format in between.
function(skorvel_add_static NAME)
  add_library("${NAME}-static" STATIC "${DPF_ROOT_DIR}/distrho/DistrhoPluginMain.cpp")
  target_compile_definitions("${NAME}-static" PUBLIC DISTRHO_PLUGIN_TARGET_STATIC)
  target_include_directories("${NAME}-static" SYSTEM PUBLIC "${DPF_ROOT_DIR}/distrho/src")
  target_link_libraries("${NAME}-static" PUBLIC "${NAME}-dsp")
endfunction()

# The kit's Linux file dialog asks the desktop portal over D-Bus first and falls back to its
# own X11 dialog.
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
  target_compile_definitions(dgl-system-libs-definitions INTERFACE HAVE_DBUS)
  target_link_libraries(dgl-system-libs-definitions INTERFACE PkgConfig::DBUS)
endif()
