# The soak's short form: a few hundred set-up analyses and a few games in one
# engine process (tools/soak.py); skipped where Stockfish, which makes the
# positions, is missing.  The full soak is tools/soak.py with its defaults.
find_package(Python3 COMPONENTS Interpreter)
if(TARGET tarquen AND Python3_Interpreter_FOUND AND NOT WIN32)
  add_test(NAME soak_short
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/soak.py $<TARGET_FILE:tarquen>
                   --analyses 400 --games 4 --tolerance 500)
  set_tests_properties(soak_short PROPERTIES LABELS soak TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()
