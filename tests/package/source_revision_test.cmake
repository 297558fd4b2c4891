# cmake/SourceRevision.cmake: "unknown" outside a git checkout (a source
# tarball), the revision inside one, and an unchanged header left alone (so
# an unchanged revision rebuilds nothing).
#
#   cmake -DSOURCE_DIR=<checkout> -DWORK=<scratch folder> -P source_revision_test.cmake
set(script ${SOURCE_DIR}/cmake/SourceRevision.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tarball)

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/tarball -DVERSION=1.2.3
                        -DOUTPUT=${WORK}/tarball.h -P ${script} RESULT_VARIABLE status)
file(READ ${WORK}/tarball.h text)
if(NOT status EQUAL 0 OR NOT text MATCHES "#define REVERSI_VERSION_TEXT \"1.2.3 \\(unknown\\)\""
   OR NOT text MATCHES "#define REVERSI_VERSION_MINOR 2\n")
  message(FATAL_ERROR "outside git:\n${text}")
endif()

if(EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DVERSION=1.2.3
                          -DOUTPUT=${WORK}/checkout.h -P ${script})
  file(READ ${WORK}/checkout.h text)
  if(text MATCHES "unknown" OR NOT text MATCHES "REVERSI_SOURCE_REVISION \"[0-9a-zA-Z]")
    message(FATAL_ERROR "inside the checkout:\n${text}")
  endif()
endif()

file(TIMESTAMP ${WORK}/tarball.h before "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK}/tarball -DVERSION=1.2.3
                        -DOUTPUT=${WORK}/tarball.h -P ${script})
file(TIMESTAMP ${WORK}/tarball.h after "%s")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "an unchanged header was written again")
endif()
file(REMOVE_RECURSE ${WORK})
