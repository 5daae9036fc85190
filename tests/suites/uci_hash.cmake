# The UCI side's large tables (Hash 1024 and 4096, and a refused one under a
# memory limit).  A table of 2.5 GB is too heavy beside the other tests and
# under the sanitizers: it runs alone and is labelled slow.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME uci_hash_sizes
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/integration/uci_hash_sizes.py $<TARGET_FILE:tarquen>)
  set_tests_properties(uci_hash_sizes PROPERTIES LABELS slow RUN_SERIAL TRUE TIMEOUT 600)
endif()
