# The Linux build also cross-builds the Windows plug-ins (i686 and x86_64) as
# sub-builds, so one configure and one build produce every deliverable.
#   <build>/win32/plugins/*.rvs|*.zug   i686 DLLs (what real hosts load)
#   <build>/win64/plugins/*.rvs|*.zug   x86_64 DLLs (run under wine64 in tests)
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
