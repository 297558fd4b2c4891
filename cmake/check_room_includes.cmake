# Fails when a file of host/ROOM_DIR includes a header of a host room not in
# ALLOWED (comma-separated); writes STAMP otherwise.  See HostRooms.cmake.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
string(REPLACE "," ";" allowed "${ALLOWED}")
file(GLOB files ${ROOM_DIR}/*.h ${ROOM_DIR}/*.cpp)
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"host/[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"host/([a-z_]+)/[^\"]*\"" included "${line}")
    set(other ${CMAKE_MATCH_1})
    if(NOT other IN_LIST allowed)
      get_filename_component(name ${file} NAME)
      string(APPEND faults "\n  host/${ROOM}/${name} includes ${included}")
    endif()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" ", " allowed_text "${allowed}")
  message(FATAL_ERROR "host/${ROOM}/ may include only the rooms below it (${allowed_text}):"
                      "${faults}\nMove the code to the room where it belongs, or declare the "
                      "dependency in host/CMakeLists.txt if the room really is below.")
endif()
# Make and Ninja differ on making output folders: make it here.
get_filename_component(stamp_dir ${STAMP} DIRECTORY)
file(MAKE_DIRECTORY ${stamp_dir})
file(TOUCH ${STAMP})
