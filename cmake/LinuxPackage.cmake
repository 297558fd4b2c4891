# `cmake --install` of the Linux build, its man page, and its packages (CPack:
# a Debian package and a .tar.gz).  The installed tree is relocatable: the host
# finds its worker and its plug-ins relative to its own executable.
#
#   bin/reversi
#   libexec/reversi/reversi-worker
#   lib/reversi/plugins/*.rvs, *.zug
#   share/man/man1/reversi.1.gz
#   share/doc/reversi/       README.md, CHANGELOG.md, copyright, NOTICES.txt, changelog.gz, and
#                            docs/ with the documents and pictures the README links
include(GNUInstallDirs)
# cmake --install and cpack package what was built; they build nothing
# themselves (the packaging tests run them inside a test run).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS reversi RUNTIME DESTINATION bin)
install(TARGETS reversi-worker RUNTIME DESTINATION ${REVERSI_INSTALL_WORKER_DIR})
get_property(plugin_entries GLOBAL PROPERTY REVERSI_PLUGINS)
foreach(entry IN LISTS plugin_entries)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  # Plug-ins are loaded, never run: no execute bits.
  install(TARGETS ${name}_plugin LIBRARY DESTINATION ${REVERSI_INSTALL_PLUGIN_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# The man page's text is the usage the built program prints.
set(man_page ${CMAKE_BINARY_DIR}/man/reversi.1.gz)
add_custom_command(OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -DREVERSI=$<TARGET_FILE:reversi> -DOUTPUT=${man_page}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS reversi ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the man page from reversi help"
  VERBATIM)
add_custom_target(man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/reversi)
# The package's maintainer, who signs its changelog: REVERSI_PACKAGE_MAINTAINER,
# else Debian's DEBFULLNAME and DEBEMAIL, else the git identity of the
# checkout, else the user at this host (as dch does).
set(REVERSI_PACKAGE_MAINTAINER "" CACHE STRING "The .deb's maintainer: Name <address>")
set(maintainer "${REVERSI_PACKAGE_MAINTAINER}")
if(maintainer STREQUAL "" AND DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(maintainer STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT git_name STREQUAL "" AND NOT git_email STREQUAL "")
      set(maintainer "${git_name} <${git_email}>")
    endif()
  endif()
endif()
if(maintainer STREQUAL "")
  cmake_host_system_information(RESULT host QUERY FQDN)
  set(user "$ENV{USER}")
  if(user STREQUAL "")
    set(user "$ENV{LOGNAME}")
  endif()
  set(maintainer "${user} <${user}@${host}>")
endif()

# The Debian changelog, from CHANGELOG.md.
set(changelog ${CMAKE_BINARY_DIR}/man/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND python3 ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.py ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          "${maintainer}" ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/debian_changelog.py
  COMMENT "Writing the Debian changelog from CHANGELOG.md"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES README.md CHANGELOG.md docs/packaging/copyright docs/packaging/NOTICES.txt ${changelog}
  DESTINATION ${doc_dir})
# The documents and pictures the README links to, where its links find them.
file(GLOB linked_docs ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${linked_docs} DESTINATION ${doc_dir}/docs)

set(CPACK_PACKAGE_NAME reversi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Reversi engines")
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Othello engines as plug-ins, with a host to play and referee them")
set(CPACK_PACKAGE_DESCRIPTION
    "Four Reversi (Othello) engines as plug-in libraries (Kite and Otter on the\n\
Rvs interface, Bramble and Ember on the zug interface) and reversi, the host\n\
program: it plays them in the terminal, referees matches and tournaments,\n\
speaks NBoard and GTP to Othello GUIs and serves a web page.")
set(CPACK_PACKAGE_FILE_NAME reversi-${PROJECT_VERSION}-linux-x86_64)
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Section misc: "games" asks for the programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
