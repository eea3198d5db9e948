# Builds quivvoPad alone for the end-to-end tests into its own build tree: its update address pointed at a local
# server, and a line per activity sample on standard error.
# Usage: cmake -DSOURCE=<checkout> -DBINARY=<build dir> -DURL=<https address> -P build_update_variant.cmake
foreach(step
        "${CMAKE_COMMAND};-S;${SOURCE};-B;${BINARY};-G;Ninja;-DCMAKE_BUILD_TYPE=RelWithDebInfo;-DQUIVVO_UPDATE_URL=${URL};-DQUIVVO_SAMPLE_TRACE=ON;-DQUIVVO_BUILD_TESTS=OFF;-DQUIVVO_BUILD_BENCH=OFF"
        "${CMAKE_COMMAND};--build;${BINARY};--target;quivvoPad")
    execute_process(COMMAND ${step} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${step}")
    endif()
endforeach()
