# Perft through the bench tool: its output form, and divides compared with Stockfish.
if(TARGET tarquen-bench)
  add_test(NAME perft_tool_start COMMAND tarquen-bench perft 2)
  set_tests_properties(perft_tool_start PROPERTIES LABELS perft
    PASS_REGULAR_EXPRESSION "^b1c3: 20\nb1a3: 20\n(.*\n)*e2e4: 20\n(.*\n)*h2h4: 20\nnodes 400 time_ms [0-9]+ mnps [0-9.]+\n$")
  add_test(NAME perft_tool_promotions COMMAND tarquen-bench perft 1 3r3k/4P3/8/8/8/8/8/K7 w - -)
  set_tests_properties(perft_tool_promotions PROPERTIES LABELS perft
    PASS_REGULAR_EXPRESSION "e7e8q: 1\ne7e8n: 1\ne7e8r: 1\ne7e8b: 1\ne7d8q: 1\ne7d8n: 1\ne7d8r: 1\ne7d8b: 1\n")
  add_test(NAME perft_tool_bad_fen COMMAND tarquen-bench perft 3 8/8/8/8/8/8/8/8 w - -)
  set_tests_properties(perft_tool_bad_fen PROPERTIES LABELS perft
    PASS_REGULAR_EXPRESSION "^ERROR: bad FEN: each side needs exactly one king\n$")

  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME perft_stockfish_divides
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/perft/compare_stockfish.py
                     $<TARGET_FILE:tarquen-bench> ${CMAKE_SOURCE_DIR}/tests/perft/stockfish_positions.txt)
    set_tests_properties(perft_stockfish_divides PROPERTIES LABELS "perft;slow" SKIP_RETURN_CODE 77)
    # The same positions set up by "position fen" on the engine's UCI side.
    add_test(NAME perft_stockfish_uci_positions
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/perft/compare_stockfish.py --uci
                     $<TARGET_FILE:tarquen> ${CMAKE_SOURCE_DIR}/tests/perft/stockfish_positions.txt)
    set_tests_properties(perft_stockfish_uci_positions PROPERTIES LABELS "perft;slow" SKIP_RETURN_CODE 77)
  endif()
endif()
