# The include lines follow the engine's layers: no upward include, no circle
# of units.  The second test gives the check a tree with one of each.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME layering
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/check_layering.py ${CMAKE_SOURCE_DIR})
  add_test(NAME layering_check_fails
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/test_check_layering.py)
else()
  message(STATUS "python3 not found: the layering check is not run")
endif()
