# xboard's "memory N" bounds the whole process: its memory high-water mark
# after a search stays within N (tests/integration/xboard_memory.py).  The
# sanitizers' shadow memory would count too, so the sanitizer run skips it
# (label slow); skipped where the system shows no high-water mark.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME xboard_memory
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/xboard_memory.py $<TARGET_FILE:tarquen>)
  set_tests_properties(xboard_memory PROPERTIES LABELS slow TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()
