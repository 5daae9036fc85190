# The move played heads the last line shown: a series of UCI "go movetime"
# searches, each bestmove the first move of the last info line before it, and
# a series of xboard moves on the clock, each the first of the last thinking line.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME last_line
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/last_line.py $<TARGET_FILE:tarquen>)
  set_tests_properties(last_line PROPERTIES LABELS uci TIMEOUT 180)
endif()
