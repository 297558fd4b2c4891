# Tests never read the user's own settings: every test runs with a home folder
# and settings store of the build's own (HOME and XDG_CONFIG_HOME), so a Depth
# that `reversi setup Bramble` saved for the user cannot change an answer.
# Unit-test programs make a fresh one each run (tests/support/private_home_main.cpp);
# every other test gets a folder of its own under the build's test-homes/.
#
# Each folder that adds tests calls reversi_isolate_tests() once, before or
# after its add_test calls; tests/check_test_isolation.py holds every folder to it.
set(REVERSI_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)
file(MAKE_DIRECTORY ${REVERSI_TEST_HOMES})

function(reversi_isolate_tests)
  cmake_language(DEFER CALL _reversi_isolate_folder_tests)
endfunction()

# At the end of the folder: the private home first, so that a test's own
# HOME or XDG_CONFIG_HOME, set after it, still wins.
function(_reversi_isolate_folder_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} ENVIRONMENT own)
    if(NOT own)
      set(own "")
    endif()
    string(MAKE_C_IDENTIFIER "${test}" folder)
    set(home ${REVERSI_TEST_HOMES}/${folder})
    file(MAKE_DIRECTORY ${home}/.config)
    set_property(TEST ${test} PROPERTY ENVIRONMENT
      "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" ${own})
  endforeach()
endfunction()
