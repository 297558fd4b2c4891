# Windows programs' resources: an icon, a manifest and a version resource,
# as the DLLs have theirs (cmake/plugin_version.rc.in).
#   windows_program_resources(TARGET DESCRIPTION [UTF8] [FILE_NAME NAME.exe])
# UTF8: the manifest asks for UTF-8 as the ANSI code page (Windows 10 1903
# and later), a second line of defence behind the host's wide system calls.
# The workers keep the system's code page: the plug-ins they load use it
# (Bramble's and Ember's dialogs are Shift-JIS through the ANSI functions).
# No DPI awareness: reversi.exe has no window, and the plug-ins' dialogs in
# the workers are scaled by the system as the old dialogs they are.
function(windows_program_resources target description)
  cmake_parse_arguments(ARG "UTF8" "FILE_NAME" "" ${ARGN})
  set(settings "")
  if(ARG_UTF8)
    string(CONCAT settings "\n      <activeCodePage "
      "xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/resources/${target})
  set(manifest ${dir}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/program.manifest.in ${manifest} @ONLY)
  set(icon ${CMAKE_SOURCE_DIR}/docs/packaging/windows/host/reversi.ico)
  get_target_property(internal_name ${target} OUTPUT_NAME)
  if(NOT internal_name)
    set(internal_name ${target})
  endif()
  set(file_name ${internal_name}.exe)
  if(ARG_FILE_NAME)
    set(file_name ${ARG_FILE_NAME})
  endif()
  set(rc ${dir}/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/program_resources.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES
    OBJECT_DEPENDS "${REVERSI_REVISION_HEADER};${manifest};${icon}")
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${REVERSI_GENERATED_DIR})
  add_dependencies(${target} source_revision)
  # Stripped as shipped, as the DLLs are.
  target_link_options(${target} PRIVATE -s)
endfunction()
