# The move played heads the last line shown: a series of UCI "go movetime"
# searches, each bestmove the first move of the last info line before it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME uci_last_line
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/last_line.py $<TARGET_FILE:tarquen>)
  set_tests_properties(uci_last_line PROPERTIES LABELS uci TIMEOUT 120)
endif()
