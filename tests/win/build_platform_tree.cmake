# Cross-builds the platform layer and its Windows test programs with MinGW into their own build tree.
# Usage: cmake -DSOURCE=<checkout> -DBINARY=<build dir> [-DWERROR=ON] -P build_platform_tree.cmake
if(NOT WERROR)
    set(WERROR OFF)
endif()
foreach(step
        "${CMAKE_COMMAND};-S;${SOURCE};-B;${BINARY};-G;Ninja;-DCMAKE_BUILD_TYPE=Release;-DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchains/mingw-w64-x86_64.cmake;-DQUIVVO_PLATFORM_ONLY=ON;-DQUIVVO_WERROR=${WERROR}"
        "${CMAKE_COMMAND};--build;${BINARY};--parallel;2")
    execute_process(COMMAND ${step} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "failed (${result}): ${step}")
    endif()
endforeach()
