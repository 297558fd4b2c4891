# The Windows host under wine64 (label "windows"; the one through the i686
# worker also "i686"), in the prefix of the wine fixture (tests/plugins).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
reversi_isolate_tests()
set(wine_env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix)
set(run_wine ${CMAKE_SOURCE_DIR}/tests/wine/run_wine.sh)

add_test(NAME wine_host_unit_tests
  COMMAND ${CMAKE_COMMAND} -E env ${wine_env} ${run_wine}
          ${WIN64_HOST_BUILD_DIR}/bin/host_unit_tests.exe --gtest_brief=1
  WORKING_DIRECTORY ${WIN64_HOST_BUILD_DIR}/bin)
set_tests_properties(wine_host_unit_tests PROPERTIES
  FIXTURES_REQUIRED wine LABELS windows TIMEOUT 600)

foreach(check match protocols serve broken killed i686 unicode console programs)
  add_test(NAME wine_host_${check}
    COMMAND ${CMAKE_COMMAND} -E env ${wine_env}
            ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/wine_host.py ${check}
            --tree ${WINDOWS_TREE_DIR} --linux-reversi $<TARGET_FILE:reversi>
            --broken ${WIN64_HOST_BUILD_DIR}/tests/windows_host/plugins
            --work ${CMAKE_CURRENT_BINARY_DIR}/${check}
            --console-driver ${WIN64_HOST_BUILD_DIR}/bin/console_driver.exe)
  if(check STREQUAL "i686")
    set_tests_properties(wine_host_${check} PROPERTIES
      FIXTURES_REQUIRED "wine;i386" LABELS "windows;i686" TIMEOUT 900)
  else()
    set_tests_properties(wine_host_${check} PROPERTIES
      FIXTURES_REQUIRED wine LABELS windows TIMEOUT 600)
  endif()
endforeach()
# It counts the workers of the prefix: none of another test may run meanwhile.
set_tests_properties(wine_host_killed PROPERTIES RUN_SERIAL TRUE)

# reversi.exe about Ember: the DLL's real about box, shown from its worker
# process on a virtual display, closed with OK (tests/wine/show_about_box.sh;
# it restarts the prefix's wine server, so it runs alone).
add_test(NAME wine_host_about_box_Ember
  COMMAND ${CMAKE_COMMAND} -E env ${wine_env} ${CMAKE_SOURCE_DIR}/tests/wine/show_about_box.sh
          ${WINDOWS_TREE_DIR}/bin/reversi.exe ${WIN64_BUILD_DIR}/bin/window_driver.exe
          Z:${WINDOWS_TREE_DIR}/plugins/Ember.zug "ﾊﾞｰｼﾞｮﾝ情報 - 灯火" "灯火 Version 1.01"
          ${CMAKE_BINARY_DIR}/artifacts/windows_host/ember_about_box.png reversi)
set_tests_properties(wine_host_about_box_Ember PROPERTIES
  FIXTURES_REQUIRED wine LABELS windows TIMEOUT 300 RUN_SERIAL TRUE)
