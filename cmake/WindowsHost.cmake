# The Windows host sub-build (REVERSI_WINDOWS_HOST): reversi.exe and
# reversi-worker.exe from the host's sources, the host's unit tests that make
# sense on Windows, and the broken plug-ins they load.  No plug-in is built
# here: the DLLs come from the plug-in sub-builds, whose compilers keep the
# win32 thread model (the engines' libraries are, for the worker).
# REVERSI_WINDOWS_WORKER_ONLY builds reversi-worker.exe alone (the i686
# worker that loads 32-bit DLLs for the 64-bit host).
option(REVERSI_WINDOWS_WORKER_ONLY "Build reversi-worker.exe only" OFF)

# Every program stands alone: libstdc++, libgcc and winpthreads linked in.
string(APPEND CMAKE_EXE_LINKER_FLAGS " -static -static-libgcc -static-libstdc++")
# <windows.h> without the macros that clash with the host's names
# (SendMessage, interface, min and max); gmtime_r from <time.h>.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX NOUSER _WIN32_WINNT=0x0A00
  _POSIX_THREAD_SAFE_FUNCTIONS)

# cpp-httplib header-only (scripts/install-httplib-source.sh) and
# nlohmann-json, from the Linux headers: a folder of their own, so that the
# compiler never searches /usr/include for the C library.
set(REVERSI_HTTPLIB_DIR /usr/local/src/cpp-httplib CACHE PATH
  "The header-only cpp-httplib (scripts/install-httplib-source.sh)")
if(NOT EXISTS ${REVERSI_HTTPLIB_DIR}/httplib.h)
  message(FATAL_ERROR "${REVERSI_HTTPLIB_DIR}/httplib.h is missing: run scripts/install-deps.sh release")
endif()
set(REVERSI_FOREIGN_HEADERS ${CMAKE_BINARY_DIR}/foreign-include)
file(MAKE_DIRECTORY ${REVERSI_FOREIGN_HEADERS})
file(COPY ${REVERSI_HTTPLIB_DIR}/httplib.h DESTINATION ${REVERSI_FOREIGN_HEADERS})
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json3-dev is missing: run scripts/install-deps.sh release")
endif()
file(CREATE_LINK /usr/include/nlohmann ${REVERSI_FOREIGN_HEADERS}/nlohmann SYMBOLIC)

add_subdirectory(encoding)
add_subdirectory(platform)
add_subdirectory(zug)
add_subdirectory(game)
# Kite's and Ember's search code, which the worker runs for the values of
# each move (host/plugins/own_move_values.h): their libraries, no plug-in.
set(REVERSI_ENGINES_ONLY ON)
add_subdirectory(rvs)
add_subdirectory(kite)
add_subdirectory(ember)
add_subdirectory(host)
option(REVERSI_TESTS "Build the host's tests for Windows" ON)
if(REVERSI_TESTS AND NOT REVERSI_WINDOWS_WORKER_ONLY)
  add_subdirectory(tests/windows_host)
endif()
