// Errors escaping an event handler: shown in one box with the application's title, and the program goes on.

#include "app/DefaultErrorHandler.h"
#include "app/QuivvoError.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace quivvo;

namespace {

// Plain copies of what the box showed. The box is closed as soon as it has been read, so the tests
// compare these values and never touch the widget itself.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Closes the next modal box once it shows, remembering what it said.
void closeNextBox(SeenBox& seen, int* count = nullptr)
{
    // A modal box blocks its caller, so this has to be armed before the code that opens one; the
    // timer then fires inside the box's own event loop. Both seen and count are held by reference
    // and must outlive the wait.
    QTimer::singleShot(0, qApp, [&seen, count] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Null means no modal widget yet, or one that is not a message box. Either way the timer
        // is armed again, so the wait has no limit of its own.
        if (box == nullptr) {
            closeNextBox(seen, count);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            // Button texts may carry a shortcut marker: "&OK" is stored as "OK".
            seen.buttons << button->text().remove(QLatin1Char('&'));
        }
        if (count != nullptr) {
            ++*count;
        }
        // Clicking ends the box, so everything is read before this.
        box->buttons().first()->click();
    });
}

} // namespace

// Qt Test runs the private slots as tests, feeding each row of a _data slot to the slot of the
// same name without that suffix.
class TestDefaultErrorHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullStop_data();
    void fullStop();
    void titleIsTheExecutableNameUpToItsFirstDot();
    void handlerErrorIsShownOnceAndTheProgramGoesOn_data();
    void handlerErrorIsShownOnceAndTheProgramGoesOn();
    void innermostMessageWins();
    void errorFromATimerHandlerReachesTheBoxThroughTheEventLoop();
};

// The rows turn on the last character: '!' (0x21), ')' (0x29) and '.' (0x2E) leave the text alone,
// while '/' (0x2F), '5' (0x35) and letters get a stop.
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
    QTest::newRow("slash sorts above") << "a/b/"
                                       << "a/b/.";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    // There is no last character to judge, and a lone "." would say nothing.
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

void TestDefaultErrorHandler::titleIsTheExecutableNameUpToItsFirstDot()
{
    // This test's executable is "tst_defaulterrorhandler"; quivvoPad's is "quivvoPad".
    QCOMPARE(applicationTitle(), QStringLiteral("tst_defaulterrorhandler"));
}

void TestDefaultErrorHandler::handlerErrorIsShownOnceAndTheProgramGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    // The stop inside the text does not count; only the missing one at the end is added.
    QTest::newRow("our error") << 0 << "Cannot create file \"/x/y.ini\". Permission denied.";
    QTest::newRow("standard error") << 1 << "bad value.";
}

void TestDefaultErrorHandler::handlerErrorIsShownOnceAndTheProgramGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    SeenBox seen;
    int boxes = 0;
    closeNextBox(seen, &boxes);
    bool after = false;
    runHandler([kind] {
        if (kind == 0) {
            throw QuivvoError(QStringLiteral("Cannot create file \"/x/y.ini\". Permission denied"));
        }
        throw std::invalid_argument("bad value");
    });
    // Reached only if runHandler swallowed the exception.
    after = true;
    QVERIFY(after);
    // No event loop runs between runHandler and this check, so the box must have opened and closed
    // within that call.
    QCOMPARE(boxes, 1);
    QCOMPARE(seen.text, shown);
    QCOMPARE(seen.title, applicationTitle());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
}

void TestDefaultErrorHandler::innermostMessageWins()
{
    try {
        try {
            throw QuivvoError(QStringLiteral("inner"));
        } catch (...) {
            // Must be called inside the catch block, where the current exception, "inner", is
            // attached to the new one.
            std::throw_with_nested(std::runtime_error("outer"));
        }
    } catch (const std::exception& error) {
        // The bare message is expected, without the stop that the box text gets.
        QCOMPARE(errorMessage(error), QStringLiteral("inner"));
    }
}

void TestDefaultErrorHandler::errorFromATimerHandlerReachesTheBoxThroughTheEventLoop()
{
    // A handler of someone else's, not wrapped by us: the application's event delivery catches it.
    SeenBox seen;
    closeNextBox(seen);
    QObject receiver;
    bool ranAfter = false;
    QTimer::singleShot(0, &receiver, [] { throw QuivvoError(QStringLiteral("from a timer")); });
    // Fires only if event delivery survived the throw.
    QTimer::singleShot(50, &receiver, [&ranAfter] { ranAfter = true; });
    QTRY_VERIFY(ranAfter);
    QCOMPARE(seen.text, QStringLiteral("from a timer."));
}

int main(int argc, char** argv)
{
    // The plain QTEST_MAIN application would not do: the timer test relies on this class catching
    // what escapes a handler.
    QuivvoApplication app(argc, argv);
    TestDefaultErrorHandler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_defaulterrorhandler.moc"
