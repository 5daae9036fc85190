# Searches with several threads: the unit tests of the helpers and the
# protocol sessions with 4 and 8 threads.  Labelled "threads": make tsan-test
# runs them under ThreadSanitizer.
find_package(Python3 COMPONENTS Interpreter)
set_tests_properties(test_threads PROPERTIES LABELS threads)
if(Python3_Interpreter_FOUND)
  add_test(NAME threads_protocol
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/threads_protocol.py
                   $<TARGET_FILE:tarquen>)
  set_tests_properties(threads_protocol PROPERTIES LABELS threads TIMEOUT 300)
endif()
