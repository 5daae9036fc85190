# The own book and the levels over both protocols (tests/integration/book_protocol.py).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME book_protocol
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/book_protocol.py $<TARGET_FILE:tarquen>
                   ${CMAKE_SOURCE_DIR}/tests/book/small.bin)
  set_tests_properties(book_protocol PROPERTIES TIMEOUT 120)
endif()
