# Cross-builds the platform layer and its Windows test programs with MinGW into their own build tree.
# Usage: cmake -DSOURCE=<checkout> -DBINARY=<build dir> [-DWERROR=ON] -P build_platform_tree.cmake
if(NOT WERROR)
    set(WERROR OFF)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/QuivvoBuildTree.cmake)
quivvo_build_tree(SOURCE ${SOURCE} BINARY ${BINARY}
    CONFIGURE -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchains/mingw-w64-x86_64.cmake
              -DQUIVVO_PLATFORM_ONLY=ON -DQUIVVO_WERROR=${WERROR}
    BUILD --parallel 2)
