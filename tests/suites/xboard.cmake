# Matches against Fairy-Max under xboard, headless (tests/integration).
# Skipped, and shown as skipped, where xboard, xvfb-run or fairymax is
# missing; .ci/run installs them.  The PGN files and debug logs stay in
# <build>/xboard-match/ for inspection.
find_package(Python3 COMPONENTS Interpreter)
find_program(XBOARD_PROGRAM NAMES xboard PATHS /usr/games)
find_program(XVFB_RUN_PROGRAM NAMES xvfb-run)
find_program(FAIRYMAX_PROGRAM NAMES fairymax PATHS /usr/games)
if(Python3_Interpreter_FOUND AND XBOARD_PROGRAM AND XVFB_RUN_PROGRAM AND FAIRYMAX_PROGRAM)
  add_test(NAME xboard_match
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/integration/xboard_match.sh $<TARGET_FILE:tarquen>
                   ${CMAKE_BINARY_DIR}/xboard-match)
  set_tests_properties(xboard_match PROPERTIES LABELS "xboard;slow" TIMEOUT 1500 SKIP_RETURN_CODE 77
                       RUN_SERIAL FALSE)
else()
  message(STATUS "xboard match skipped: xboard, xvfb-run, fairymax or python3 not found")
  add_test(NAME xboard_match_skipped
           COMMAND bash -c "echo 'SKIPPED: xboard, xvfb-run, fairymax or python3 not installed; no xboard match was played'; exit 77")
  set_tests_properties(xboard_match_skipped PROPERTIES LABELS "xboard;slow" SKIP_RETURN_CODE 77)
endif()
