# The Linux build also cross-builds the Windows plug-ins (i686 and x86_64) and
# the Windows host as sub-builds, so one configure and one build produce every
# deliverable.
#   <build>/win32/plugins/*.rvs|*.zug   i686 DLLs (what 32-bit hosts load)
#   <build>/win64/plugins/*.rvs|*.zug   x86_64 DLLs (run under wine64 in tests)
#   <build>/win64-host/bin/             reversi.exe, reversi-worker.exe and the
#                                       host's tests, x86_64
#   <build>/win32-host/bin/             reversi-worker.exe, i686: the worker of
#                                       the 32-bit DLLs
#   <build>/windows/                    the Windows tree as shipped, assembled
#                                       from those (cmake/WindowsHostTree.cmake)
include(ExternalProject)

option(REVERSI_WINDOWS "Cross-build the Windows plug-ins with mingw-w64" ON)
option(REVERSI_REQUIRE_WINDOWS "Fail instead of skipping when the Windows tool chain is missing" OFF)

set(REVERSI_WINDOWS_READY OFF)
if(REVERSI_WINDOWS)
  find_program(MINGW32_CXX i686-w64-mingw32-g++)
  find_program(MINGW64_CXX x86_64-w64-mingw32-g++)
  if(MINGW32_CXX AND MINGW64_CXX)
    set(REVERSI_WINDOWS_READY ON)
  elseif(REVERSI_REQUIRE_WINDOWS)
    message(FATAL_ERROR "mingw-w64 (i686 and x86_64) is required: run scripts/install-deps.sh")
  else()
    message(WARNING "mingw-w64 not found: the Windows plug-ins are not built")
  endif()
endif()

foreach(arch i686 x86_64)
  if(NOT REVERSI_WINDOWS_READY)
    break()
  endif()
  if(arch STREQUAL "i686")
    set(dir win32)
  else()
    set(dir win64)
  endif()
  ExternalProject_Add(windows_${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw-${arch}.cmake
      -DCMAKE_BUILD_TYPE=Release
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
endforeach()

set(WIN32_BUILD_DIR ${CMAKE_BINARY_DIR}/win32)
set(WIN64_BUILD_DIR ${CMAKE_BINARY_DIR}/win64)

# The host: the same sources, built by the posix-thread compilers (see
# cmake/toolchain-mingw-x86_64-posix.cmake), in sub-builds of their own.
foreach(arch i686 x86_64)
  if(NOT REVERSI_WINDOWS_READY)
    break()
  endif()
  if(arch STREQUAL "i686")
    set(dir win32-host)
    set(worker_only ON)
  else()
    set(dir win64-host)
    set(worker_only OFF)
  endif()
  # Only a build with the host's tests uses it (no "unused variable" warning
  # for the others).
  set(test_args "")
  if(REVERSI_TESTS AND NOT worker_only)
    # The x86_64 DLLs as the host's tests see them under wine.
    set(test_args -DREVERSI_WINDOWS_PLUGIN_DIR=Z:${CMAKE_BINARY_DIR}/win64/plugins)
  endif()
  ExternalProject_Add(windows_host_${arch}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw-${arch}-posix.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DREVERSI_WINDOWS_HOST=ON
      -DREVERSI_WINDOWS_WORKER_ONLY=${worker_only}
      -DREVERSI_TESTS=${REVERSI_TESTS}
      ${test_args}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_BUILD ON)
endforeach()

set(WIN32_HOST_BUILD_DIR ${CMAKE_BINARY_DIR}/win32-host)
set(WIN64_HOST_BUILD_DIR ${CMAKE_BINARY_DIR}/win64-host)
set(WINDOWS_TREE_DIR ${CMAKE_BINARY_DIR}/windows)
if(REVERSI_WINDOWS_READY)
  # The tree the Windows package ships, which the wine tests of the host run:
  #   bin/reversi.exe, bin/reversi-worker.exe, bin/reversi-worker-i686.exe
  #   plugins/*.rvs|*.zug (x86_64), plugins/i686/*.rvs|*.zug
  add_custom_target(windows_tree ALL
    COMMAND ${CMAKE_COMMAND} -DTREE=${WINDOWS_TREE_DIR}
            -DHOST64=${WIN64_HOST_BUILD_DIR} -DHOST32=${WIN32_HOST_BUILD_DIR}
            -DPLUGINS64=${WIN64_BUILD_DIR}/plugins -DPLUGINS32=${WIN32_BUILD_DIR}/plugins
            -P ${CMAKE_SOURCE_DIR}/cmake/WindowsHostTree.cmake
    COMMENT "Assembling the Windows tree in ${WINDOWS_TREE_DIR}"
    VERBATIM)
  add_dependencies(windows_tree windows_i686 windows_x86_64 windows_host_i686 windows_host_x86_64)
endif()
