# The search bench is repeatable: two runs of the same binary give the same node total.
if(TARGET tarquen-bench AND NOT WIN32)
  add_test(NAME bench_signature_repeatable
           COMMAND sh -c "a=$(\"$0\" search 4 | tail -n 1) && b=$(\"$0\" search 4 | tail -n 1) && echo \"$a\" && echo \"$b\" && test \"\${a%% time_ms*}\" = \"\${b%% time_ms*}\" && test -n \"\${a%% time_ms*}\""
                   $<TARGET_FILE:tarquen-bench>)
  set_tests_properties(bench_signature_repeatable PROPERTIES LABELS slow)
endif()

# The bench signature of the release build: the node total of the search bench
# at its default depth.  Any other total means the search or the move
# generation has changed.
if(TARGET tarquen-bench AND CMAKE_BUILD_TYPE STREQUAL "Release")
  add_test(NAME bench_signature COMMAND tarquen-bench search)
  set_tests_properties(bench_signature PROPERTIES LABELS bench
    PASS_REGULAR_EXPRESSION "(^|\n)nodes 6140166 time_ms [0-9]+ nps [0-9]+\n$")
endif()
