# Runs one fuzz target for a bounded time over a fresh copy of its seed corpus; any finding (crash, failed
# check, leak, time-out, memory limit) makes libFuzzer exit non-zero and the test fail. The new inputs and any
# crashing one stay in WORK for a look.
# Usage: cmake -DFUZZER=<executable> -DSEEDS=<seed folder> -DWORK=<folder> -DSECONDS=<n> -P run.cmake
if(NOT EXISTS ${FUZZER})
    message("SKIP: the fuzz targets were not built (no clang++ with libFuzzer)")
    return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings ${WORK}/tmp)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
# The settings target writes a file on every run: a memory file system makes that several times faster.
if(IS_DIRECTORY /dev/shm)
    set(ENV{TMPDIR} /dev/shm)
else()
    set(ENV{TMPDIR} ${WORK}/tmp)
endif()
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
            -artifact_prefix=${WORK}/findings/ ${WORK}/corpus
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} found a fault (exit ${result}); the input is in ${WORK}/findings")
endif()
