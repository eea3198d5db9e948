// Errors escaping an event handler: shown in one box with the application's title, and the program goes on.

#include "common/DefaultErrorHandler.h"
#include "common/QuivvoError.h"
#include "MessageBoxWatcher.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace quivvo;

using quivvo::test::MessageBoxWatcher;

// Checks how an exception becomes a message box: errorMessage picks the text, errorTextForDisplay
// finishes it with a full stop, and applicationTitle names the box. The path is tested both
// through runHandler, which wraps a handler explicitly, and through a timer whose exception only
// the application object can catch. MessageBoxWatcher records the boxes and has to exist before
// the error is thrown. The last test depends on main() creating a QuivvoApplication.
class TestDefaultErrorHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullStop_data();
    void fullStop();
    void titleIsTheExecutableNameUpToItsFirstDot();
    void handlerErrorIsShownOnceAndTheProgramGoesOn_data();
    void handlerErrorIsShownOnceAndTheProgramGoesOn();
    void innermostMessageWins();
    void platformTextIsReadAsUtf8();
    void errorFromATimerHandlerReachesTheBoxThroughTheEventLoop();
};

// The rows fit one comparison: a stop is added when the last character's code is greater than that
// of '.', which is 46. So 'e' (101) gets one, while '!' (33), ')' (41) and '.' itself do not.
void TestDefaultErrorHandler::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot create file"
                            << "Cannot create file.";
    QTest::newRow("closing quote sorts above the stop") << "Style 'x' not found"
                                                        << "Style 'x' not found.";
    QTest::newRow("already a stop") << "Done."
                                    << "Done.";
    QTest::newRow("exclamation mark sorts below") << "Oops!"
                                                  << "Oops!";
    QTest::newRow("closing parenthesis sorts below") << "(see log)"
                                                     << "(see log)";
    // The closest case above the stop: '/' is 47.
    QTest::newRow("slash sorts above") << "a/b/"
                                       << "a/b/.";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    // There is no last character to compare, so nothing is added.
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("Fehler: ä") << QString::fromUtf8("Fehler: ä.");
}

void TestDefaultErrorHandler::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorTextForDisplay(message), shown);
}

// The expected title is the name of the test binary, so renaming the binary means changing this
// test too. That name has no dot and is therefore expected whole.
void TestDefaultErrorHandler::titleIsTheExecutableNameUpToItsFirstDot()
{
    // This test's executable is "tst_defaulterrorhandler"; quivvoPad's is "quivvoPad".
    QCOMPARE(applicationTitle(), QStringLiteral("tst_defaulterrorhandler"));
}

void TestDefaultErrorHandler::handlerErrorIsShownOnceAndTheProgramGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    // Only the end of the text gets a stop; the one after the file name is part of the message.
    QTest::newRow("our error") << 0 << "Cannot create file \"/x/y.ini\". Permission denied.";
    QTest::newRow("standard error") << 1 << "bad value.";
}

void TestDefaultErrorHandler::handlerErrorIsShownOnceAndTheProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    MessageBoxWatcher boxes;
    bool after = false;
    // The box opens and is closed inside this call. An exception that escaped runHandler would
    // leave the test function before the flag below is set.
    runHandler([kind] {
        if (kind == 0) {
            throw QuivvoError(QStringLiteral("Cannot create file \"/x/y.ini\". Permission denied"));
        }
        throw std::invalid_argument("bad value");
    });
    after = true;
    QVERIFY(after);
    QCOMPARE(boxes.seen().size(), 1);
    const auto& seen = boxes.seen().first();
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.title, applicationTitle());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons.size(), 1);
    // Qt may put an '&' into a button's text to mark its shortcut key, depending on the style and
    // platform, so it is removed first.
    QCOMPARE(QString(seen.buttons.first()).remove(QLatin1Char('&')), QStringLiteral("OK"));
    QVERIFY(seen.closedByItsButton);
}

void TestDefaultErrorHandler::innermostMessageWins()
{
    try {
        try {
            throw QuivvoError(QStringLiteral("inner"));
        } catch (...) {
            // Has to be called inside the catch block, because it stores the exception being
            // handled inside the new one.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& error) {
        // The error is caught by reference, which keeps its full type and with it the nested
        // exception that errorMessage looks for; the text "outer" is dropped.
        QCOMPARE(errorMessage(error), QStringLiteral("inner"));
    }
}

void TestDefaultErrorHandler::platformTextIsReadAsUtf8()
{
    // The platform layer's errors are UTF-8 on every system, a Windows one with a legacy code page included.
    const std::runtime_error error("Failed to delete the value 'quivvoPad' of C:\\Users\\Zo\xc3\xab: Access is denied");
    // The bytes C3 AB are one character in UTF-8, U+00EB; read as Latin-1 they would become two.
    // No stop is expected here, since errorMessage leaves that to errorTextForDisplay.
    QCOMPARE(errorMessage(error),
             QStringLiteral("Failed to delete the value 'quivvoPad' of C:\\Users\\Zo\u00EB: Access is denied"));
}

void TestDefaultErrorHandler::errorFromATimerHandlerReachesTheBoxThroughTheEventLoop()
{
    // A handler of someone else's, not wrapped by us: the application's event delivery catches it.
    MessageBoxWatcher boxes;
    QObject receiver;
    bool ranAfter = false;
    QTimer::singleShot(0, &receiver, [] { throw QuivvoError(QStringLiteral("from a timer")); });
    // Fires after the throwing timer and proves that the event loop survived the exception.
    QTimer::singleShot(50, &receiver, [&ranAfter] { ranAfter = true; });
    QTRY_VERIFY(ranAfter);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().text, QStringLiteral("from a timer."));
}

int main(int argc, char** argv)
{
    // QTEST_MAIN would create a plain QApplication, which does not catch what a handler throws.
    QuivvoApplication app(argc, argv);
    TestDefaultErrorHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_defaulterrorhandler.moc"
