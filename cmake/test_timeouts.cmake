# Every test has a time limit of its own, so that one that hangs fails within a minute instead
# of waiting out ctest's default of 1500 s. A test that runs longer by nature (a window under
# Xvfb, the soak, a package installed) sets its own TIMEOUT, which stays.
#
#   fuselark_tests_have_timeouts()   at the top of a CMakeLists.txt that adds tests: at the end
#                                    of that folder, each of its tests without a TIMEOUT gets
#                                    FUSELARK_TEST_TIMEOUT seconds.
#
# gtest_discover_tests adds its tests when ctest runs: pass them
# PROPERTIES TIMEOUT ${FUSELARK_TEST_TIMEOUT}. tests.every_test_has_a_timeout checks the lot.
set(FUSELARK_TEST_TIMEOUT 60)

function(fuselark_give_tests_timeouts)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${FUSELARK_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()

function(fuselark_tests_have_timeouts)
  cmake_language(DEFER CALL fuselark_give_tests_timeouts)
endfunction()
