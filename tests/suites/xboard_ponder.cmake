# Pondering on the xboard side, against the engine over pipes
# (tests/integration/xboard_ponder.py).  It times the engine's moves, so it
# runs alone.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME xboard_ponder
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/xboard_ponder.py $<TARGET_FILE:tarquen>)
  set_tests_properties(xboard_ponder PROPERTIES LABELS xboard RUN_SERIAL TRUE TIMEOUT 300)
endif()
