# The unit test of the set-up paths runs generated games through the same
# comparison as the differential fuzz target (tests/fuzz/set_up_paths.cpp),
# with the target's session of a fresh process.
if(TARGET test_set_up_paths)
  target_sources(test_set_up_paths PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/set_up_paths.cpp
                                           ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_session.cpp)
endif()
