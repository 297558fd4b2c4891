# Assembles the static site: the page of reversi serve (host/web/static),
# the engine worker, the web app's manifest and icon, the engine modules in
# engines/, and a service worker that caches all of them.  Run with
#   cmake -DSITE=<dir> -DSOURCE_DIR=<repository> -DPLUGINS=<dir> -P assemble_site.cmake
file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}/engines")
file(GLOB page_files "${SOURCE_DIR}/host/web/static/*")
file(COPY ${page_files} "${SOURCE_DIR}/wasm/engine_worker.js" "${SOURCE_DIR}/wasm/site/manifest.webmanifest"
     "${SOURCE_DIR}/wasm/site/icon.svg" DESTINATION "${SITE}")
file(GLOB engine_files "${PLUGINS}/*.mjs" "${PLUGINS}/*.wasm")
file(COPY ${engine_files} "${SOURCE_DIR}/wasm/engine_module.mjs" DESTINATION "${SITE}/engines")

# The page as installable (its manifest and icon), its engines in the browser.
file(READ "${SITE}/index.html" page)
string(REPLACE "<link rel=\"icon\" href=\"data:,\">"
  "<link rel=\"icon\" href=\"icon.svg\">\n<link rel=\"manifest\" href=\"manifest.webmanifest\">\n<meta name=\"theme-color\" content=\"#1b6b3a\">\n<meta name=\"reversi-service\" content=\"browser\">"
  page "${page}")
file(WRITE "${SITE}/index.html" "${page}")

file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(SORT files)
set(listed "")
set(contents "")
foreach(name IN LISTS files)
  string(APPEND listed "\"${name}\", ")
  file(SHA256 "${SITE}/${name}" sum)
  string(APPEND contents "${name}${sum}")
endforeach()
string(SHA256 SITE_HASH "${contents}")
string(SUBSTRING "${SITE_HASH}" 0 16 SITE_HASH)
set(SITE_FILES "${listed}\"service_worker.js\"")
configure_file("${SOURCE_DIR}/wasm/site/service_worker.js.in" "${SITE}/service_worker.js" @ONLY)
