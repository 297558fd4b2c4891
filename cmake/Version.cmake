# The version on everything: <build>/generated/reversi_revision.h holds the
# project version and the source revision, refreshed on every build by the
# target source_revision (targets that include it depend on it).
set(REVERSI_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(REVERSI_REVISION_HEADER ${REVERSI_GENERATED_DIR}/reversi_revision.h)
set(revision_command ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION} -DOUTPUT=${REVERSI_REVISION_HEADER}
    -P ${CMAKE_SOURCE_DIR}/cmake/SourceRevision.cmake)
execute_process(COMMAND ${revision_command})
add_custom_target(source_revision
  COMMAND ${revision_command}
  BYPRODUCTS ${REVERSI_REVISION_HEADER}
  COMMENT "Reading the source revision"
  VERBATIM)
