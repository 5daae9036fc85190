# Games through PyChess's engine-communication code (Debian's pychess),
# headless under xvfb-run, against Fairy-Max: one from the standard position,
# one from a set-up position with Black on move.  Skipped, and shown as
# skipped, where PyChess, xvfb-run or fairymax is missing; .ci/run installs them.
find_program(XVFB_RUN_FOR_PYCHESS NAMES xvfb-run)
find_program(FAIRYMAX_FOR_PYCHESS NAMES fairymax PATHS /usr/games)
# PyChess runs on the system's own interpreter, where its GObject bindings are.
find_program(SYSTEM_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(XVFB_RUN_FOR_PYCHESS AND FAIRYMAX_FOR_PYCHESS AND SYSTEM_PYTHON3)
  add_test(NAME pychess_games
           COMMAND ${XVFB_RUN_FOR_PYCHESS} -a ${SYSTEM_PYTHON3} -u
                   ${CMAKE_SOURCE_DIR}/tests/integration/pychess_game.py $<TARGET_FILE:tarquen>
                   ${FAIRYMAX_FOR_PYCHESS} ${CMAKE_BINARY_DIR}/pychess-games)
  set_tests_properties(pychess_games PROPERTIES LABELS "pychess;slow" TIMEOUT 1300 SKIP_RETURN_CODE 77)
  # The same games with PyChess's UCI driver for tarquen.
  add_test(NAME pychess_uci_games
           COMMAND ${XVFB_RUN_FOR_PYCHESS} -a ${SYSTEM_PYTHON3} -u
                   ${CMAKE_SOURCE_DIR}/tests/integration/pychess_game.py $<TARGET_FILE:tarquen>
                   ${FAIRYMAX_FOR_PYCHESS} ${CMAKE_BINARY_DIR}/pychess-uci-games uci)
  set_tests_properties(pychess_uci_games PROPERTIES LABELS "pychess;slow" TIMEOUT 1300 SKIP_RETURN_CODE 77)
else()
  add_test(NAME pychess_games_skipped
           COMMAND bash -c "echo 'SKIPPED: xvfb-run, fairymax or /usr/bin/python3 not installed; no PyChess game was played'; exit 77")
  set_tests_properties(pychess_games_skipped PROPERTIES LABELS "pychess;slow" SKIP_RETURN_CODE 77)
endif()
