# Helpers that turn an engine's static library into a loadable plug-in.
#
#   add_reversi_plugin(NAME <file stem> EXTENSION <rvs|zug> ENGINE <static lib>
#                      SOURCES <export sources...>
#                      EXPORTS <name>=<argument bytes>...)
#
# EXPORTS lists every export with the bytes of arguments it pops on i686
# (stdcall); the plug-in tests check the built libraries against it.
#
# The plug-in is the engine library plus its export sources.  On Linux it is
# an ELF shared object named <stem>.<ext>; on Windows a DLL named <stem>.<ext>
# whose exports are undecorated (stdcall on i686) and which imports system DLLs
# only (libgcc and libstdc++ are linked statically).
function(add_reversi_plugin)
  cmake_parse_arguments(ARG "" "NAME;EXTENSION;ENGINE" "SOURCES;RESOURCES;EXPORTS" ${ARGN})
  set(target ${ARG_NAME}_plugin)
  add_library(${target} SHARED ${ARG_SOURCES} ${ARG_RESOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_ENGINE})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    SUFFIX ".${ARG_EXTENSION}"
    LIBRARY_OUTPUT_DIRECTORY ${PLUGIN_OUTPUT_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${PLUGIN_OUTPUT_DIR})
  if(WIN32)
    target_link_options(${target} PRIVATE
      -static -static-libgcc -static-libstdc++
      # Strip the @N stdcall decoration from the export names.
      -Wl,--kill-at
      -Wl,--exclude-all-symbols)
  elseif(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT REVERSI_SANITIZED)
    # clang's sanitizer run-time is resolved by the loading program.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  string(REPLACE ";" "," exports "${ARG_EXPORTS}")
  set_property(GLOBAL APPEND PROPERTY REVERSI_PLUGINS "${ARG_NAME}|${ARG_EXTENSION}|${exports}")
endfunction()

# Common warning flags for our own targets.
function(reversi_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
