# Assembles the Windows tree (cmake -P): the host, both workers and the DLLs
# of both architectures, laid out as the host finds them by itself (its
# worker beside it, the plug-ins in ../plugins, as in a Linux build tree).
#   cmake -DTREE=... -DHOST64=... -DHOST32=... -DPLUGINS64=... -DPLUGINS32=... -P WindowsHostTree.cmake
file(MAKE_DIRECTORY ${TREE}/bin ${TREE}/plugins/i686)
foreach(pair "${HOST64}/bin/reversi.exe|reversi.exe"
             "${HOST64}/bin/reversi-worker.exe|reversi-worker.exe"
             "${HOST32}/bin/reversi-worker.exe|reversi-worker-i686.exe")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(COPY_FILE ${from} ${TREE}/bin/${to} ONLY_IF_DIFFERENT)
endforeach()
foreach(pair "${PLUGINS64}|${TREE}/plugins" "${PLUGINS32}|${TREE}/plugins/i686")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(GLOB dlls ${from}/*.rvs ${from}/*.zug)
  foreach(dll IN LISTS dlls)
    get_filename_component(name ${dll} NAME)
    file(COPY_FILE ${dll} ${to}/${name} ONLY_IF_DIFFERENT)
  endforeach()
endforeach()
