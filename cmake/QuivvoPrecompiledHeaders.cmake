# The Qt headers nearly every unit of ours includes, parsed once per build instead of once per file: a host
# target compiles them into a precompiled header that our Qt targets reuse (REUSE_FROM), so a test program costs
# its own source and no longer the whole of QtWidgets again. QtTest stays out of it: its headers name the test's
# own folders (QT_TESTCASE_SOURCEDIR), which differ from test to test, and GCC takes a precompiled header only
# where every macro it knows of is defined as it was.
#
# A build that sets CMAKE_DISABLE_PRECOMPILE_HEADERS=ON compiles every file on its own includes alone; the test
# command builds one tree that way, so an include a file forgot cannot hide behind the shared header.
#
#   quivvo_use_precompiled_headers(<target>)       for any Qt target of ours: libraries, programs and tests
set(quivvo_precompiled_qt_headers
    <QApplication> <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDialog> <QDir> <QElapsedTimer>
    <QEvent> <QFile> <QFileInfo> <QKeyEvent> <QLabel> <QLocale> <QMessageBox> <QObject> <QPainter> <QPalette>
    <QPointer> <QPushButton> <QScreen> <QString> <QStringList> <QTemporaryDir> <QTimeZone> <QTimer> <QWidget>)

# GCC takes a precompiled header only when the options that shape code are those it was made with; CMake passes
# -Winvalid-pch to every user, so one it cannot take is a warning (an error with QUIVVO_WERROR), not a slow build.
function(quivvo_precompiled_header_host name)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp "// The host of a precompiled header; compiles to nothing.\n")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} quivvo_compile_options)
    target_precompile_headers(${name} PRIVATE ${quivvo_precompiled_qt_headers})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    quivvo_precompiled_header_host(quivvo_pch_qt Qt6::Widgets)
endif()

function(quivvo_use_precompiled_headers target)
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} REUSE_FROM quivvo_pch_qt)
    endif()
endfunction()
