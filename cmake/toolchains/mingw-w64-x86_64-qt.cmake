# The Windows program: the MinGW-w64 toolchain plus the Qt that scripts/build-windows-qt.sh cross-builds.
# QUIVVO_QT_PREFIX names that Qt; left unset, the script says where this checkout's Qt lives.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)

if(NOT QUIVVO_QT_PREFIX)
    execute_process(
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/build-windows-qt.sh --prefix
        OUTPUT_VARIABLE quivvo_qt_prefix
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE quivvo_qt_result)
    if(NOT quivvo_qt_result EQUAL 0)
        message(FATAL_ERROR "scripts/build-windows-qt.sh --prefix failed; set QUIVVO_QT_PREFIX to the Qt for Windows")
    endif()
    set(QUIVVO_QT_PREFIX "${quivvo_qt_prefix}" CACHE PATH "The cross-built Qt for Windows")
endif()
if(NOT EXISTS "${QUIVVO_QT_PREFIX}/lib/cmake/Qt6/Qt6Config.cmake")
    message(FATAL_ERROR "No Qt for Windows in ${QUIVVO_QT_PREFIX}: build it with scripts/build-windows-qt.sh")
endif()
# Packages are only looked for under the search roots, so the Qt prefix becomes one.
list(APPEND CMAKE_FIND_ROOT_PATH "${QUIVVO_QT_PREFIX}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUIVVO_QT_PREFIX)
