# Helpers that turn an engine's static library into a loadable plug-in.
#
#   add_reversi_plugin(NAME <file stem> EXTENSION <rvs|zug> ENGINE <static lib>
#                      SOURCES <export sources...> [ENTRY_POINT]
#                      EXPORTS <name>=<argument bytes>...
#                      [WASM_SOURCES <sources...> WASM_EXPORTS <names...>])
#
# ENTRY_POINT: one of the sources defines the library entry point, DllMain,
# written against platform/windows_api.h.  On Linux the plug-in then calls it
# on load and unload as the Windows loader does.
#
# EXPORTS lists every export with the bytes of arguments it pops on i686
# (stdcall); the plug-in tests check the built libraries against it.
#
# The plug-in is the engine library plus its export sources.  On Linux it is
# an ELF shared object named <stem>.<ext>; on Windows a DLL named <stem>.<ext>
# whose exports are undecorated (stdcall on i686) and which imports system DLLs
# only (libgcc and libstdc++ are linked statically).
#
# Each plug-in carries its version (cmake/Version.cmake): on Windows as a
# version resource, on Linux as the section "reversi_version".
#
# REVERSI_ENGINES_ONLY (the Windows host sub-build): no plug-in is made, the
# engines' libraries alone are wanted.
# With emscripten the plug-in is a WebAssembly module instead: <stem>.wasm and
# its ES module <stem>.mjs (add_wasm_plugin below), with WASM_SOURCES and their
# WASM_EXPORTS besides: what the page asks of the module beyond the
# plug-in's calls.
function(add_reversi_plugin)
  if(REVERSI_ENGINES_ONLY)
    return()
  endif()
  cmake_parse_arguments(ARG "ENTRY_POINT" "NAME;EXTENSION;ENGINE" "SOURCES;EXPORTS;WASM_SOURCES;WASM_EXPORTS"
                        ${ARGN})
  set(target ${ARG_NAME}_plugin)
  if(EMSCRIPTEN)
    add_wasm_plugin()
    return()
  endif()
  add_library(${target} SHARED ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_ENGINE})
  if(ARG_EXTENSION STREQUAL "rvs")
    set(interface_name Rvs)
  else()
    set(interface_name zug)
  endif()
  if(WIN32)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_version.rc)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/plugin_version.rc.in ${stamp} @ONLY)
  else()
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_version.cpp)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/plugin_version.cpp.in ${stamp} @ONLY)
  endif()
  set_source_files_properties(${stamp} PROPERTIES OBJECT_DEPENDS ${REVERSI_REVISION_HEADER})
  target_sources(${target} PRIVATE ${stamp})
  target_include_directories(${target} PRIVATE ${REVERSI_GENERATED_DIR})
  add_dependencies(${target} source_revision)
  if(ARG_ENTRY_POINT AND NOT WIN32)
    target_link_libraries(${target} PRIVATE library_entry)
  endif()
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
      -Wl,--exclude-all-symbols
      # Stripped as shipped: the wine tests load the very file the zips hold.
      -s)
  elseif(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT REVERSI_SANITIZED)
    # clang's sanitizer run-time is resolved by the loading program.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  string(REPLACE ";" "," exports "${ARG_EXPORTS}")
  set_property(GLOBAL APPEND PROPERTY REVERSI_PLUGINS "${ARG_NAME}|${ARG_EXTENSION}|${exports}")
endfunction()

# The plug-in as a WebAssembly module: the same exports (with malloc and free,
# for the boards and out-parameters of the calls), as an ES module that
# exports its factory.  The caller hands the factory the .wasm's bytes
# (wasmBinary), so that nothing is fetched by the glue: its Node.js branch
# (left out) would fetch() a file path, which Node.js 20 cannot, and uses
# CommonJS names that an ES module lacks; the browser's code runs in Node.js
# as it is.
# Memory grows: Ember allocates its nodes.
macro(add_wasm_plugin)
  add_executable(${target} ${ARG_SOURCES} ${ARG_WASM_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_ENGINE})
  if(ARG_ENTRY_POINT)
    target_link_libraries(${target} PRIVATE library_entry)
  endif()
  set(wasm_exports _malloc _free)
  foreach(export IN LISTS ARG_EXPORTS)
    string(REGEX REPLACE "=.*" "" export_name "${export}")
    list(APPEND wasm_exports _${export_name})
  endforeach()
  foreach(export IN LISTS ARG_WASM_EXPORTS)
    list(APPEND wasm_exports _${export})
  endforeach()
  list(JOIN wasm_exports "," wasm_exports)
  target_link_options(${target} PRIVATE
    -O3
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=create${ARG_NAME}
    -sENVIRONMENT=web,worker
    # Bramble's tables take 18 MB.
    -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=${wasm_exports})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    SUFFIX ".mjs"
    RUNTIME_OUTPUT_DIRECTORY ${PLUGIN_OUTPUT_DIR})
  set_property(GLOBAL APPEND PROPERTY REVERSI_PLUGINS "${ARG_NAME}|${ARG_EXTENSION}")
endmacro()

# An engine's static library built once more with the given compile
# definitions (search counters, fault hooks) for the tests and benchmarks; the
# plug-ins never link it.
#
#   add_instrumented_engine(<engine> <new target> <definitions...>)
function(add_instrumented_engine engine variant)
  get_target_property(sources ${engine} SOURCES)
  get_target_property(source_dir ${engine} SOURCE_DIR)
  list(TRANSFORM sources PREPEND "${source_dir}/" REGEX "^[^/]")
  get_target_property(libraries ${engine} LINK_LIBRARIES)
  add_library(${variant} STATIC EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(${variant} PUBLIC ${libraries})
  target_compile_definitions(${variant} PUBLIC ${ARGN})
  reversi_warnings(${variant})
endfunction()

# Common warning flags for our own targets.
function(reversi_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
