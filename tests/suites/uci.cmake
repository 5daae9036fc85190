# The UCI side under a real UCI client: polyglot puts it under xboard for
# matches against Fairy-Max (tests/integration/uci_match.sh).  Skipped, and
# shown as skipped, where xboard, xvfb-run, fairymax or polyglot is missing;
# .ci/run installs them.  Logs stay in <build>/uci-match/ for inspection.
find_package(Python3 COMPONENTS Interpreter)
find_program(UCI_XBOARD_PROGRAM NAMES xboard PATHS /usr/games)
find_program(UCI_XVFB_RUN_PROGRAM NAMES xvfb-run)
find_program(UCI_FAIRYMAX_PROGRAM NAMES fairymax PATHS /usr/games)
find_program(UCI_POLYGLOT_PROGRAM NAMES polyglot PATHS /usr/games)
if(Python3_Interpreter_FOUND AND UCI_XBOARD_PROGRAM AND UCI_XVFB_RUN_PROGRAM AND UCI_FAIRYMAX_PROGRAM
   AND UCI_POLYGLOT_PROGRAM)
  add_test(NAME uci_polyglot_match
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/integration/uci_match.sh $<TARGET_FILE:tarquen>
                   ${CMAKE_BINARY_DIR}/uci-match)
  set_tests_properties(uci_polyglot_match PROPERTIES LABELS "xboard;slow" TIMEOUT 900 SKIP_RETURN_CODE 77)
else()
  message(STATUS "UCI match skipped: xboard, xvfb-run, fairymax, polyglot or python3 not found")
  add_test(NAME uci_polyglot_match_skipped
           COMMAND bash -c "echo 'SKIPPED: xboard, xvfb-run, fairymax, polyglot or python3 not installed; no UCI match was played'; exit 77")
  set_tests_properties(uci_polyglot_match_skipped PROPERTIES LABELS "xboard;slow" SKIP_RETURN_CODE 77)
endif()
