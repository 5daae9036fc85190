# xboard's nps and the debug log, against the engine over pipes
# (tests/integration/xboard_nps_log.py).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME xboard_nps_log
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/xboard_nps_log.py $<TARGET_FILE:tarquen>)
  set_tests_properties(xboard_nps_log PROPERTIES LABELS xboard TIMEOUT 300)
endif()
