# The search bench is repeatable: two runs of the same binary give the same node total.
if(TARGET tarquen-bench AND NOT WIN32)
  add_test(NAME bench_signature_repeatable
           COMMAND sh -c "a=$(\"$0\" search 4 | tail -n 1) && b=$(\"$0\" search 4 | tail -n 1) && echo \"$a\" && echo \"$b\" && test \"\${a%% time_ms*}\" = \"\${b%% time_ms*}\" && test -n \"\${a%% time_ms*}\""
                   $<TARGET_FILE:tarquen-bench>)
  set_tests_properties(bench_signature_repeatable PROPERTIES LABELS slow)
endif()
