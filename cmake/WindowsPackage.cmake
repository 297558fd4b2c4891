# The Windows zip of one architecture (CPack, `cpack -G ZIP` in the build
# folder): the plug-in DLLs as the hosts load them (*.rvs, *.zug), the very
# files the wine tests load (stripped at link time), a readme and the notices
# of what is linked in statically.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)  # cpack packs what was built
get_property(plugin_entries GLOBAL PROPERTY REVERSI_PLUGINS)
foreach(entry IN LISTS plugin_entries)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  # The file as built, byte for byte (install(TARGETS) could strip it again).
  install(FILES $<TARGET_FILE:${name}_plugin> DESTINATION .)
endforeach()
include(WindowsText)
foreach(text README.txt THIRD-PARTY-NOTICES.txt)
  windows_text(${CMAKE_SOURCE_DIR}/docs/packaging/windows/${text}
               ${CMAKE_BINARY_DIR}/windows-texts/${text})
  install(FILES ${CMAKE_BINARY_DIR}/windows-texts/${text} DESTINATION .)
endforeach()

set(CPACK_PACKAGE_NAME reversi-engines)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Reversi engines")
set(CPACK_PACKAGE_FILE_NAME reversi-engines-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES OFF)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
