# The Windows host's packages from the Windows tree (cmake -P; the tree is
# assembled by the build, cmake/WindowsHostTree.cmake):
#   reversi-<version>-windows-x86_64.zip   the tree under reversi-<version>-windows-x86_64/,
#                                          with the readme, the notices and the web page's launcher
#   reversi-<version>-windows-setup.exe    its installer (NSIS: per user, PATH, Start menu)
#   cmake -DTREE=... -DTEXTS=<docs/packaging/windows/host> -DVERSION=... -DOUT=... -P WindowsHostPackage.cmake
get_filename_component(TREE ${TREE} ABSOLUTE)
get_filename_component(OUT ${OUT} ABSOLUTE)
set(top reversi-${VERSION}-windows-x86_64)
set(stage ${OUT}/windows-host-stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/${top})
file(COPY ${TREE}/bin ${TREE}/plugins DESTINATION ${stage}/${top})
# The texts with Windows line ends (cmake/WindowsText.cmake), for the zip
# and the installer alike.
include(${CMAKE_CURRENT_LIST_DIR}/WindowsText.cmake)
set(texts ${stage}/texts)
foreach(text README.txt THIRD-PARTY-NOTICES.txt reversi-web.cmd)
  windows_text(${TEXTS}/${text} ${texts}/${text})
endforeach()
file(COPY ${texts}/reversi-web.cmd DESTINATION ${stage}/${top}/bin)
file(COPY ${texts}/README.txt ${texts}/THIRD-PARTY-NOTICES.txt DESTINATION ${stage}/${top})
file(REMOVE ${OUT}/${top}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT}/${top}.zip --format=zip ${top}
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot write ${OUT}/${top}.zip")
endif()

find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis is missing: run scripts/install-deps.sh release")
endif()
set(setup ${OUT}/reversi-${VERSION}-windows-setup.exe)
execute_process(COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DTREE=${TREE} -DTEXTS=${texts}
                        -DOUTFILE=${setup} ${TEXTS}/installer.nsi
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "makensis failed")
endif()
file(REMOVE_RECURSE ${stage})
message(STATUS "Windows host packages in ${OUT}: ${top}.zip, reversi-${VERSION}-windows-setup.exe")
