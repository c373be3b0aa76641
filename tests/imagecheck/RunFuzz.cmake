# Runs the decoder fuzzer for a bounded time from a fresh corpus of the hand-made images.
# Variables: SEED (the seed writer), FUZZER, CORPUS (a folder, emptied first), SECONDS.
file(REMOVE_RECURSE "${CORPUS}")
file(MAKE_DIRECTORY "${CORPUS}")
execute_process(COMMAND "${SEED}" "${CORPUS}" RESULT_VARIABLE seeded)
if(NOT seeded EQUAL 0)
    message(FATAL_ERROR "the seed images could not be written")
endif()
execute_process(COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${CORPUS}-
                        "${CORPUS}"
                RESULT_VARIABLE fuzzed)
if(NOT fuzzed EQUAL 0)
    message(FATAL_ERROR "the decoder fuzzer found a fault (exit ${fuzzed})")
endif()
