# The host is built as one static library per folder ("room"), each linking
# only the rooms below it.  Linking alone would not stop a header of a lower
# room from including one of a higher room (all of them share one include
# root), so every room's files are checked before it compiles: an include of
# a room that is not below it fails the build and says which file and why.
#
#   host_room(NAME SOURCES file.cpp... [BELOW room...] [LINKS target...])
#
# NAME is the folder under host/ (the library is reversi_host_NAME); BELOW the
# rooms it builds on (their own rooms below are allowed too); LINKS other
# targets it needs.
set(HOST_ROOM_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_room_includes.cmake)

function(host_room room)
  cmake_parse_arguments(ROOM "" "" "SOURCES;BELOW;LINKS" ${ARGN})
  set(allowed ${room})
  foreach(lower IN LISTS ROOM_BELOW)
    get_property(lower_allowed GLOBAL PROPERTY HOST_ROOM_ALLOWED_${lower} SET)
    if(NOT lower_allowed)
      message(FATAL_ERROR "host room ${room}: room ${lower} is not declared before it")
    endif()
    get_property(lower_allowed GLOBAL PROPERTY HOST_ROOM_ALLOWED_${lower})
    list(APPEND allowed ${lower_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY HOST_ROOM_ALLOWED_${room} ${allowed})

  add_library(reversi_host_${room} STATIC ${ROOM_SOURCES})
  list(TRANSFORM ROOM_BELOW PREPEND reversi_host_ OUTPUT_VARIABLE lower_targets)
  target_link_libraries(reversi_host_${room} PUBLIC ${lower_targets} ${ROOM_LINKS})
  target_include_directories(reversi_host_${room} PUBLIC ${CMAKE_SOURCE_DIR})
  reversi_warnings(reversi_host_${room})

  file(GLOB room_files CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layering/${room}.checked)
  list(JOIN allowed "," allowed_text)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOM=${room} -DALLOWED=${allowed_text}
            -DROOM_DIR=${CMAKE_CURRENT_SOURCE_DIR}/${room} -DSTAMP=${stamp} -P ${HOST_ROOM_CHECK}
    DEPENDS ${room_files} ${HOST_ROOM_CHECK}
    COMMENT "Checking that host/${room}/ includes only the rooms below it"
    VERBATIM)
  add_custom_target(reversi_host_${room}_layering DEPENDS ${stamp})
  add_dependencies(reversi_host_${room} reversi_host_${room}_layering)
endfunction()
