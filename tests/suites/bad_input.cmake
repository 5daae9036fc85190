# The table of bad inputs (one test per case) and the long game, against the
# engine of this build; under the sanitizer build they run with it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(BAD_INPUT_DIR ${CMAKE_SOURCE_DIR}/tests/bad_input)
  file(STRINGS ${BAD_INPUT_DIR}/cases.txt badInputCases REGEX "^case:")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BAD_INPUT_DIR}/cases.txt)
  set(caseNumber 0)
  foreach(caseLine ${badInputCases})
    math(EXPR caseNumber "${caseNumber} + 1")
    string(REGEX REPLACE "^case:[ ]*" "" caseName "${caseLine}")
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" caseSlug "${caseName}")
    add_test(NAME bad_input_${caseNumber}_${caseSlug}
             COMMAND ${Python3_EXECUTABLE} ${BAD_INPUT_DIR}/run_bad_input.py $<TARGET_FILE:tarquen>
                     ${BAD_INPUT_DIR}/cases.txt "${caseName}")
    set_tests_properties(bad_input_${caseNumber}_${caseSlug} PROPERTIES LABELS bad_input TIMEOUT 120)
  endforeach()
  add_test(NAME bad_input_long_game
           COMMAND ${Python3_EXECUTABLE} ${BAD_INPUT_DIR}/long_game.py $<TARGET_FILE:tarquen>
                   ${BAD_INPUT_DIR}/long_game.txt)
  set_tests_properties(bad_input_long_game PROPERTIES LABELS bad_input TIMEOUT 1200)
else()
  message(STATUS "python3 not found: the bad-input table is not run")
endif()
