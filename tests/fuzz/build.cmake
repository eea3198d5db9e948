# Configures and builds the fuzz targets in a tree of their own, with clang and QUIVVO_FUZZ=ON; the fuzz tests
# need this tree as their fixture. Without clang's libFuzzer the step says so and the fuzz tests are skipped.
# Usage: cmake -DSOURCE=<checkout> -DBINARY=<build dir> -DCLANGXX=<clang++> -DCLANG=<clang> -P build.cmake
if(NOT CLANGXX OR NOT EXISTS "${CLANGXX}")
    message("SKIP: clang++ is not installed; the fuzz targets need it")
    return()
endif()
execute_process(COMMAND ${CLANGXX} -print-file-name=libclang_rt.fuzzer-x86_64.a
    OUTPUT_VARIABLE fuzzer_library OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${fuzzer_library}" OR NOT EXISTS "${fuzzer_library}")
    message("SKIP: clang's libFuzzer runtime (libclang-rt-dev) is not installed")
    return()
endif()
foreach(step
        "${CMAKE_COMMAND};-S;${SOURCE};-B;${BINARY};-G;Ninja;-DCMAKE_BUILD_TYPE=;-DCMAKE_CXX_COMPILER=${CLANGXX};-DCMAKE_C_COMPILER=${CLANG};-DQUIVVO_FUZZ=ON"
        "${CMAKE_COMMAND};--build;${BINARY};--parallel;2")
    execute_process(COMMAND ${step} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${step}")
    endif()
endforeach()
file(TOUCH ${BINARY}/fuzz-tree-built)
