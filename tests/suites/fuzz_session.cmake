# The unit test of the fuzz sessions' input rewriting links the session code
# of the fuzz targets.
if(TARGET test_fuzz_session)
  target_sources(test_fuzz_session PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_session.cpp)
endif()
