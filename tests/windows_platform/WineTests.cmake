# Registers, in the Linux build, the Windows tests of the platform layer: a fixture cross-builds them with
# MinGW into their own tree, another readies the Wine prefix, and each program then runs under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/TestList.cmake)
set(win_tree ${CMAKE_CURRENT_BINARY_DIR}/win-platform)
set(win_fallback_prefix ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix)
set(win_prefix ${QUIVVO_TEST_PREFIX}win.)

find_program(QUIVVO_WINE wine)
find_program(QUIVVO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT QUIVVO_WINE OR NOT QUIVVO_MINGW_CXX)
    # Said in one line and skipped (scripts/install-deps.sh test installs both).
    add_test(NAME ${win_prefix}prerequisites COMMAND sh -c
        "echo 'skipped: the Windows tests need wine and x86_64-w64-mingw32-g++-posix'; exit 77")
    set_tests_properties(${win_prefix}prerequisites PROPERTIES LABELS win SKIP_RETURN_CODE 77)
    return()
endif()

add_test(NAME ${win_prefix}build
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBINARY=${win_tree} -DWERROR=${QUIVVO_WERROR}
            -P ${CMAKE_CURRENT_LIST_DIR}/build_platform_tree.cmake)
set_tests_properties(${win_prefix}build PROPERTIES
    LABELS win TIMEOUT 600 PROCESSORS 4 FIXTURES_SETUP quivvo_win_programs)

add_test(NAME ${win_prefix}prefix COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh ${win_fallback_prefix} --prepare)
set_tests_properties(${win_prefix}prefix PROPERTIES LABELS win TIMEOUT 180 FIXTURES_SETUP quivvo_win_prefix)

foreach(test IN LISTS QUIVVO_WIN_TESTS)
    add_test(NAME ${win_prefix}${test}
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh ${win_fallback_prefix} ${win_tree}/tests/windows_platform/${test}.exe)
    set_tests_properties(${win_prefix}${test} PROPERTIES
        LABELS win TIMEOUT 120 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED "quivvo_win_programs;quivvo_win_prefix")
    if(test IN_LIST QUIVVO_WIN_INPUT_TESTS)
        set_tests_properties(${win_prefix}${test} PROPERTIES RESOURCE_LOCK quivvo_wine_input)
    endif()
endforeach()
