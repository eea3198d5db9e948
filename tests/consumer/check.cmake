# Configures the consumer project and compiles its source against quivvo_app's public headers and generated
# layouts (which compiles the libraries below quivvo_app too, for their generated headers); generating the
# build already checks that every target quivvo_app brings along resolves in the consumer's tree.
# Usage: cmake -DSOURCE=<consumer dir> -DBINARY=<build dir> -DQUIVVO_SOURCE_DIR=<checkout> -P check.cmake
foreach(step
        "${CMAKE_COMMAND};-S;${SOURCE};-B;${BINARY};-G;Ninja;-DQUIVVO_SOURCE_DIR=${QUIVVO_SOURCE_DIR}"
        "${CMAKE_COMMAND};--build;${BINARY};--target;CMakeFiles/quivvo_consumer.dir/main.cpp.o")
    execute_process(COMMAND ${step} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${step}")
    endif()
endforeach()
