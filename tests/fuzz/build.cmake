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
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QuivvoBuildTree.cmake)
quivvo_build_tree(SOURCE ${SOURCE} BINARY ${BINARY}
    CONFIGURE -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_C_COMPILER=${CLANG} -DQUIVVO_FUZZ=ON
    BUILD --parallel 2)
file(TOUCH ${BINARY}/fuzz-tree-built)
