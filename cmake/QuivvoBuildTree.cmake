# quivvo_build_tree(SOURCE <dir> BINARY <dir> [CONFIGURE <arg>...] [BUILD <arg>...]), for scripts run with
# `cmake -P`: configures <dir> into a build tree of its own with Ninja and builds it, stopping at the first step
# that fails. The sub-trees the tests build beside the main one (the MinGW platform tree, the clang fuzz tree and
# the add_subdirectory consumer) all go through it.
function(quivvo_build_tree)
    cmake_parse_arguments(PARSE_ARGV 0 tree "" "SOURCE;BINARY" "CONFIGURE;BUILD")
    if(NOT tree_SOURCE OR NOT tree_BINARY)
        message(FATAL_ERROR "quivvo_build_tree needs SOURCE and BINARY")
    endif()
    foreach(step
            "${CMAKE_COMMAND};-S;${tree_SOURCE};-B;${tree_BINARY};-G;Ninja;${tree_CONFIGURE}"
            "${CMAKE_COMMAND};--build;${tree_BINARY};${tree_BUILD}")
        execute_process(COMMAND ${step} RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "failed (${result}): ${step}")
        endif()
    endforeach()
endfunction()
