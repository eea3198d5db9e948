// The update dialog against a real local HTTPS server: what the right-hand spot, the status pane, the labels
// and the notes show after each kind of check, nested checks, the simulated installation and deferred closing.

#include "activity/uQuivvoForm.h"
#include "widgets/ActivityIndicator.h"
#include "LocalHttpsServer.h"
#include "MainWindowServices.h"
#include "MessageBoxWatcher.h"
#include "settings/uQuivvoDM.h"
#include "ui_uQuivvoForm.h"
#include "ui_uUpdate.h"
#include "widgets/StatusBar.h"
#include "update/uUpdate.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quivvo;
using namespace quivvo::test;

namespace {

// The caption a check sets first. Rows of outcomeOfACheck that end in an error box expect it
// unchanged, because no result came to replace it.
const QString checking = QStringLiteral("Checking for update...");
const QString newer = QStringLiteral("There is a new version available : ");
const QString current = QStringLiteral("You have the most current version : ");

/** The server, the document it serves as /quivvoUpdate.txt, and the log of the requests it got. */
struct UpdateServer {
    // The order of the members matters: both paths are built from dir, so it has to be initialised
    // first, and the server, declared last, is destroyed before the directory it works in is
    // removed.
    QTemporaryDir dir;
    QString documentPath = dir.filePath(QStringLiteral("quivvoUpdate.txt"));
    QString logPath = dir.filePath(QStringLiteral("requests.log"));
    std::unique_ptr<LocalHttpsServer> server;

    UpdateServer()
    {
        // The document is on disk before the server starts, so a test that sets none of its own
        // still gets version 1.7.0.0.
        setDocument("1.7.0.0\nhttps://example.invalid/q.zip\nFaster.\nSmaller.\n");
        server = std::make_unique<LocalHttpsServer>(LocalHttpsServer::Options{documentPath, false, logPath});
    }

    // Replaces the served document, also while the server runs; Truncate keeps the tail of a
    // longer earlier document from surviving. The file is closed on return, so a check clicked
    // afterwards finds all the bytes. A failing QVERIFY or QCOMPARE marks the test as failed but
    // leaves only this function, not its caller.
    void setDocument(const QByteArray& bytes) const
    {
        QFile file(documentPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    /** The requests made so far, one "GET <path>" a line. */
    QStringList requests() const
    {
        QFile file(logPath);
        // No log that can be opened counts as no requests.
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // The log grows through the whole run, so tests compare sizes before and after instead of
        // expecting a fixed number. Skipping empty parts drops the piece after the last line
        // break, which would otherwise count as one request too many.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

/** A dialog aimed at @p url that waits a short while instead of seconds. */
TfUpdate::Options quickOptions(const QUrl& url)
{
    TfUpdate::Options options;
    options.documentUrl = url;
    options.checkWaitMs = 40;
    options.installStepMs = 3;
    options.limits.timeout = std::chrono::milliseconds(5'000);
    options.appVersion = QStringLiteral("1.6.0.0");
    return options;
}

// What can occupy the one place that the indicator, the check mark and the install button share.
enum class Spot { Nothing, Indicator, CheckMark, Install };

// Asks isVisibleTo(&dialog) rather than isVisible(), so the answer does not depend on the dialog
// itself being on screen. The indicator counts only while it also animates, which is why
// outcomeOfACheck checks separately that a stopped one is hidden.
Spot spotOf(TfUpdate& dialog)
{
    Ui::TfUpdate& ui = dialog.ui();
    const bool indicator = ui.ActivityIndicator1->isVisibleTo(&dialog) && ui.ActivityIndicator1->Animate();
    const bool check = ui.imgOk->isVisibleTo(&dialog);
    const bool install = ui.bInstall->isVisibleTo(&dialog);
    // Each flag counts as 0 or 1: indicator and install together give 2, which is reported and
    // answered with Nothing, so a test that expects either of them fails.
    if (int(indicator) + int(check) + int(install) > 1) {
        qWarning("more than one thing in the right-hand spot");
        return Spot::Nothing;
    }
    return indicator ? Spot::Indicator : check ? Spot::CheckMark : install ? Spot::Install : Spot::Nothing;
}

// The click is handled synchronously, and the handler processes events while it waits. The call
// therefore returns only when the check is over, and tests can compare the results on the next
// line; whatever has to happen during a check must be put on a timer beforehand.
void clickCheck(TfUpdate& dialog)
{
    QTest::mouseClick(dialog.ui().Check, Qt::LeftButton);
}

// Splitting keeps empty parts, so empty notes give one empty string, not an empty list, and a text
// that ends in a line break gives an empty last entry: "a\nb\n" becomes "a", "b", "".
QStringList memoLines(TfUpdate& dialog)
{
    return dialog.ui().Memo1->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

// Lets Spot be the type of a test data column; it has to stand at global scope, after the enum is
// defined.
Q_DECLARE_METATYPE(Spot)

class TestUpdateDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs initTestCase first and then the tests in the order declared here; a slot ending
    // in _data supplies the rows of the test it is named after.
    void initTestCase();
    void opensIdleWithThisVersionAndNoRequest();
    void outcomeOfACheck_data();
    void outcomeOfACheck();
    void twoNewerChecksShowOnlyTheSecondNotes();
    void aFailedCheckKeepsTheEarlierNotes();
    void aClickDuringTheWaitRunsANestedCheck();
    void installCountsToAHundredThenRefersToTheWebSite();
    void closeWaitsForTheRunningHandler_data();
    void closeWaitsForTheRunningHandler();
    void escapeDoesNotClose();
    void tabGoesPastTheNotesToTheLink();
    void menuCommandOpensTheDialogModallyAndFreesIt();

private:
    // One server for all tests, so its document and its log carry over from one test to the next.
    // A test that depends on particular notes sets its document first.
    std::unique_ptr<UpdateServer> m_server;
};

void TestUpdateDialog::initTestCase()
{
    m_server = std::make_unique<UpdateServer>();
    // When this fails, Qt Test runs none of the tests, so they can use m_server without checking
    // it.
    QVERIFY2(m_server->server->isRunning(), qPrintable(m_server->server->errorString()));
}

void TestUpdateDialog::opensIdleWithThisVersionAndNoRequest()
{
    // Taken before the dialog exists, so that a request made by its constructor would count as
    // well.
    const qsizetype before = m_server->requests().size();
    {
        TfUpdate dialog(nullptr, quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt"))));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("fUpdate"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("quivvoPad - Check For Update"));
        QCOMPARE(dialog.size(), QSize(661, 402));
        Ui::TfUpdate& ui = dialog.ui();
        QCOMPARE(ui.AppVersion->text(), QStringLiteral("1.6.0.0"));
        QCOMPARE(ui.CurrentVersion->text(), QString());
        QCOMPARE(ui.Memo1->toPlainText(), QString());
        QVERIFY(!ui.Memo1->isReadOnly());
        QCOMPARE(ui.pStatus->Caption(), QString());
        QCOMPARE(ui.progress->PartsComplete(), 0);
        QCOMPARE(ui.progress->TotalParts(), 100);
        QVERIFY(!ui.progress->ShowPercent());
        QCOMPARE(spotOf(dialog), Spot::Nothing);
        QCOMPARE(ui.Check->text(), QStringLiteral("CHECK FOR UPDATES"));
        QVERIFY(ui.Check->font().underline());
        // Time for a check that started by itself to reach the server's log; without the wait the
        // comparison below could come too early to notice it.
        QTest::qWait(100);
        dialog.close();
    }
    QCOMPARE(m_server->requests().size(), before);

    // Without a version of its own given, the dialog shows the program's, read from the version record that this
    // test program carries as every program linking quivvo_app does.
    TfUpdate plain(nullptr);
    QCOMPARE(plain.ui().AppVersion->text(), QStringLiteral("1.6.0.0"));
}

void TestUpdateDialog::outcomeOfACheck_data()
{
    QTest::addColumn<QByteArray>("document"); // served as /quivvoUpdate.txt
    QTest::addColumn<QString>("path");        // what the dialog asks for
    QTest::addColumn<int>("port");
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QString>("errorBox"); // a part of the error box's text, empty for none

    // The port travels through the table as an int, a type that needs no metatype declaration, and
    // is cast back to the enum in the test.
    const int trusted = int(LocalHttpsServer::Port::Trusted);
    const QByteArray doc = "1.7.0.0\nhttps://example.invalid/q.zip\nFaster.\nSmaller.\n";
    QTest::newRow("newer") << doc << "/quivvoUpdate.txt" << trusted << Spot::Install << newer + "1.7.0.0"
                           << "1.7.0.0"
                           << QStringList{"1.7.0.0", "https://example.invalid/q.zip", "Faster.", "Smaller.", ""} << "";
    // The version is what stands before the line feed, so the carriage return ends up in the label
    // and the caption. The notes show the pair as a single line break, hence no trace of it there.
    QTest::newRow("newer, CR LF: the version keeps its carriage return")
        << QByteArray("1.7.0.0\r\nhttps://x\r\n") << "/quivvoUpdate.txt" << trusted << Spot::Install
        << newer + "1.7.0.0\r"
        << "1.7.0.0\r" << QStringList{"1.7.0.0", "https://x", ""} << "";
    // Without a newer version the label still shows what the server offers, but the notes stay
    // empty.
    QTest::newRow("the same version") << QByteArray("1.6.0.0\nhttps://x\n") << "/quivvoUpdate.txt" << trusted
                                      << Spot::CheckMark << current + "1.6.0.0"
                                      << "1.6.0.0" << QStringList{""} << "";
    QTest::newRow("1.10.0.0 is older as text") << QByteArray("1.10.0.0\nhttps://x\n") << "/quivvoUpdate.txt" << trusted
                                               << Spot::CheckMark << current + "1.6.0.0"
                                               << "1.10.0.0" << QStringList{""} << "";
    // The path carries the status and the phrase the server is to answer with; the served document
    // plays no part in this row or the next.
    QTest::newRow("404 shows the reason phrase")
        << doc << "/status/404/Not%20Found%20Here" << trusted << Spot::Nothing << "Not Found Here"
        << "" << QStringList{""} << "";
    // The caption becomes empty instead of staying at the checking text: an answer did arrive, it
    // just had nothing to say.
    QTest::newRow("an empty reason phrase") << doc << "/status/500/-" << trusted << Spot::Nothing << ""
                                            << "" << QStringList{""} << "";
    // One line only, so the second one, index 1, is missing. The error comes before anything is
    // shown: the label stays empty although the version itself was readable.
    QTest::newRow("too short a document") << QByteArray("1.7.0.0") << "/quivvoUpdate.txt" << trusted << Spot::Nothing
                                          << checking << "" << QStringList{""} << "List index out of bounds (1)";
    // The same good document through the other port. The connection fails before there is an
    // answer, so there is no reason phrase to show, only the error box.
    QTest::newRow("an untrusted certificate") << doc << "/quivvoUpdate.txt" << int(LocalHttpsServer::Port::Untrusted)
                                              << Spot::Nothing << checking << "" << QStringList{""} << "certificate";
}

void TestUpdateDialog::outcomeOfACheck()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, path);
    QFETCH(int, port);
    QFETCH(Spot, spot);
    QFETCH(QString, status);
    QFETCH(QString, available);
    QFETCH(QStringList, memo);
    QFETCH(QString, errorBox);

    m_server->setDocument(document);
    TfUpdate dialog(nullptr, quickOptions(m_server->server->url(path, LocalHttpsServer::Port(port))));
    dialog.show();
    // Has to exist before the click, since an error box opens and closes inside it.
    MessageBoxWatcher boxes;
    clickCheck(dialog);

    QCOMPARE(dialog.runningHandlers(), 0);
    QCOMPARE(spotOf(dialog), spot);
    // spotOf overlooks an indicator that is visible but no longer animates, so it is checked on
    // its own.
    QVERIFY(dialog.ui().ActivityIndicator1->isHidden());
    QCOMPARE(dialog.ui().pStatus->Caption(), status);
    QCOMPARE(dialog.ui().CurrentVersion->text(), available);
    QCOMPARE(memoLines(dialog), memo);
    if (errorBox.isEmpty()) {
        QCOMPARE(boxes.seen().size(), 0);
    } else {
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen().first().icon, QMessageBox::Critical);
        // Only a part of the text is compared, in any casing, so the rest of the message may vary.
        QVERIFY2(boxes.seen().first().text.contains(errorBox, Qt::CaseInsensitive),
                 qPrintable(boxes.seen().first().text));
    }
}

void TestUpdateDialog::twoNewerChecksShowOnlyTheSecondNotes()
{
    TfUpdate dialog(nullptr, quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt"))));
    dialog.show();
    m_server->setDocument("1.7.0.0\nhttps://x/1\nfirst\n");
    clickCheck(dialog);
    QCOMPARE(memoLines(dialog), (QStringList{"1.7.0.0", "https://x/1", "first", ""}));
    // Without a final line break, so the notes must have three entries. Had the second check
    // appended to the first one's notes, there would be more.
    m_server->setDocument("1.8.0.0\nhttps://x/2\nsecond");
    clickCheck(dialog);
    QCOMPARE(memoLines(dialog), (QStringList{"1.8.0.0", "https://x/2", "second"}));
    QCOMPARE(dialog.ui().CurrentVersion->text(), QStringLiteral("1.8.0.0"));
    QCOMPARE(dialog.ui().pStatus->Caption(), newer + "1.8.0.0");
    QCOMPARE(spotOf(dialog), Spot::Install);
}

void TestUpdateDialog::aFailedCheckKeepsTheEarlierNotes()
{
    m_server->setDocument("1.7.0.0\nhttps://x\nnote\n");
    TfUpdate::Options options = quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt")));
    TfUpdate dialog(nullptr, options);
    dialog.show();
    clickCheck(dialog);
    QCOMPARE(spotOf(dialog), Spot::Install);
    const QString notes = dialog.ui().Memo1->toPlainText();

    // The document disappears: 404. Notes and label stay, INSTALL goes.
    QVERIFY(QFile::rename(m_server->documentPath, m_server->documentPath + ".gone"));
    // Runs on every way out, including the early return of a failed comparison, so the tests that
    // follow find the document in its place again.
    const auto restore =
        qScopeGuard([this] { QFile::rename(m_server->documentPath + ".gone", m_server->documentPath); });
    clickCheck(dialog);
    QCOMPARE(dialog.ui().pStatus->Caption(), QStringLiteral("Not Found"));
    QCOMPARE(spotOf(dialog), Spot::Nothing);
    QCOMPARE(dialog.ui().Memo1->toPlainText(), notes);
    QCOMPARE(dialog.ui().CurrentVersion->text(), QStringLiteral("1.7.0.0"));
}

void TestUpdateDialog::aClickDuringTheWaitRunsANestedCheck()
{
    m_server->setDocument("1.7.0.0\nhttps://x\nonce\n");
    TfUpdate::Options options = quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt")));
    options.checkWaitMs = 400;
    TfUpdate dialog(nullptr, options);
    dialog.show();
    const qsizetype before = m_server->requests().size();
    // The outer check waits from 0 to 400 ms. The sample at 50 ms sees it alone; the one after the
    // click at 100 ms is taken when the nested check has already returned. Neither falls inside
    // the nested check, so the largest value is 1, and 0 would mean that the outer check had ended
    // early.
    int depthSeen = 0;
    QTimer::singleShot(100, &dialog, [&] {
        clickCheck(dialog); // runs a whole check inside the outer one's wait
        depthSeen = std::max(depthSeen, dialog.runningHandlers());
    });
    QTimer::singleShot(50, &dialog, [&] { depthSeen = std::max(depthSeen, dialog.runningHandlers()); });
    clickCheck(dialog);

    // Both checks fetched the document, yet the notes below must hold it once.
    QCOMPARE(m_server->requests().size() - before, 2);
    QCOMPARE(depthSeen, 1); // after the nested check returned, the outer one was still running
    QCOMPARE(memoLines(dialog), (QStringList{"1.7.0.0", "https://x", "once", ""}));
    QCOMPARE(spotOf(dialog), Spot::Install);
    QCOMPARE(dialog.runningHandlers(), 0);
}

void TestUpdateDialog::installCountsToAHundredThenRefersToTheWebSite()
{
    m_server->setDocument("1.7.0.0\nhttps://x\n");
    TfUpdate dialog(nullptr, quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt"))));
    dialog.show();
    clickCheck(dialog);
    QCOMPARE(spotOf(dialog), Spot::Install);

    // Sample the progress pane and the spot while the installation runs.
    QList<int> parts;
    bool percentShown = true;
    bool indicatorShown = true;
    QTimer sampler;
    sampler.setInterval(1);
    // Runs between the steps of the installation, whose handler lets events through. The flags
    // start true and are only ever lowered, so a single bad sample is enough to fail the test.
    connect(&sampler, &QTimer::timeout, &dialog, [&] {
        if (dialog.runningHandlers() == 0 || qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            return; // not yet, or already at the message box
        }
        // The condition on parts matters: a resting pane seen before the first sample is not
        // skipped but recorded as 0, which then fails the check that the first value is at least
        // 1.
        if (!dialog.ui().progress->ShowPercent() && dialog.ui().progress->PartsComplete() == 0 && !parts.isEmpty()) {
            return; // the pane is back at rest, just before the message box comes up
        }
        parts.append(dialog.ui().progress->PartsComplete());
        // The text has to match the value read at the same moment: 37 parts of 100 read "37%".
        percentShown = percentShown && dialog.ui().progress->ShowPercent() &&
                       dialog.ui().progress->text() == QStringLiteral("%1%").arg(parts.last());
        indicatorShown = indicatorShown && spotOf(dialog) == Spot::Indicator;
    });
    // Started before the click, because the click returns only after the message box is gone.
    sampler.start();
    MessageBoxWatcher boxes;
    QTest::mouseClick(dialog.ui().bInstall, Qt::LeftButton);
    sampler.stop();

    // The timer may miss steps or see one twice, so exact values cannot be expected: ten samples
    // that never fall, begin at 1 or more and get past 50 are enough.
    QVERIFY(parts.size() >= 10);
    QVERIFY(std::is_sorted(parts.cbegin(), parts.cend()));
    QVERIFY(parts.first() >= 1 && parts.last() <= 100 && parts.last() > 50);
    QVERIFY(percentShown);
    QVERIFY(indicatorShown);
    QCOMPARE(boxes.seen().size(), 1);
    const SeenBox& box = boxes.seen().first();
    QCOMPARE(box.text, QStringLiteral("Feature not yet complete, please visit ") + WebSiteURL +
                           QStringLiteral(" to download the latest version"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.title, QStringLiteral("tst_updatedialog"));
    QCOMPARE(box.buttons.size(), 1);
    // Afterwards: nothing in the spot, the pane back at 0 without percent, INSTALL gone.
    QCOMPARE(spotOf(dialog), Spot::Nothing);
    QCOMPARE(dialog.ui().progress->PartsComplete(), 0);
    QVERIFY(!dialog.ui().progress->ShowPercent());
    QCOMPARE(dialog.ui().progress->text(), QString());
}

void TestUpdateDialog::closeWaitsForTheRunningHandler_data()
{
    QTest::addColumn<bool>("duringInstall");
    QTest::newRow("close box during the check's wait") << false;
    QTest::newRow("close box during the installation") << true;
}

void TestUpdateDialog::closeWaitsForTheRunningHandler()
{
    QFETCH(bool, duringInstall);

    m_server->setDocument("1.7.0.0\nhttps://x\n");
    TfUpdate::Options options = quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt")));
    options.checkWaitMs = 300;
    TfUpdate dialog(nullptr, options);
    dialog.show();
    if (duringInstall) {
        // The install button can be clicked only after a check has found a newer version.
        clickCheck(dialog);
        QCOMPARE(spotOf(dialog), Spot::Install);
    }
    // Starts false, so the test also fails when the timer never fires.
    bool visibleAfterAsking = false;
    // Set after the preparing check, so that the 60 ms count from the click under test. They end
    // well inside the 300 ms wait of a check, or while the installation is still counting.
    QTimer::singleShot(60, &dialog, [&] {
        dialog.close();
        visibleAfterAsking = dialog.isVisible();
    });
    MessageBoxWatcher boxes;
    if (duringInstall) {
        QTest::mouseClick(dialog.ui().bInstall, Qt::LeftButton);
    } else {
        clickCheck(dialog);
    }
    QVERIFY(visibleAfterAsking);
    // The handler ran to its end before the window went.
    if (duringInstall) {
        // The box comes at the end of the installation, so seeing it shows that the request to
        // close did not cut the count short.
        QCOMPARE(boxes.seen().size(), 1);
    } else {
        QCOMPARE(dialog.ui().pStatus->Caption(), newer + "1.7.0.0");
    }
    // The postponed close has taken effect by the time the click returns. The dialog lives on the
    // stack, so it can still be asked after it has closed.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.runningHandlers(), 0);
}

void TestUpdateDialog::escapeDoesNotClose()
{
    // No cancel button: Escape neither closes the dialog nor cuts a running check short.
    m_server->setDocument("1.7.0.0\nhttps://x\n");
    TfUpdate::Options options = quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt")));
    options.checkWaitMs = 200;
    TfUpdate dialog(nullptr, options);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // The second Escape arrives 50 ms into a wait of 200 ms; the final caption shows that the
    // check went on to its result.
    QTimer::singleShot(50, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    clickCheck(dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.ui().pStatus->Caption(), newer + "1.7.0.0");
}

void TestUpdateDialog::tabGoesPastTheNotesToTheLink()
{
    TfUpdate dialog(nullptr, quickOptions(m_server->server->url(QStringLiteral("/quivvoUpdate.txt"))));
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Ui::TfUpdate& ui = dialog.ui();
    // The install button is hidden until a newer version is found: the notes come first.
    QCOMPARE(QApplication::focusWidget(), ui.Memo1);
    QTest::keyClicks(ui.Memo1, QStringLiteral("my note"));
    // A plain text editor takes Tab as a character by default; here it has to move the focus
    // instead.
    QTest::keyClick(ui.Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.Check);
    // With the install button hidden the notes and the link are the only two stops, so Tab wraps
    // round to the notes.
    QTest::keyClick(ui.Check, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.Memo1);
    QTest::keyClick(ui.Memo1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), ui.Check);
    // Still editable, and no tab typed into it.
    QCOMPARE(ui.Memo1->toPlainText(), QStringLiteral("my note"));

    const qsizetype before = m_server->requests().size();
    QTest::keyClick(ui.Check, Qt::Key_Return);
    // Return starts exactly one check, which is over when keyClick returns.
    QCOMPARE(m_server->requests().size(), before + 1);
    QCOMPARE(ui.pStatus->Caption(), newer + "1.7.0.0");
    QVERIFY(dialog.isVisible());
}

void TestUpdateDialog::menuCommandOpensTheDialogModallyAndFreesIt()
{
    // Declared before the form, which uses these services, so that they are destroyed after it.
    MainWindowServices services;
    TquivvoForm form(services.dm, services.idle, services.pointer);
    form.show();

    QPointer<TfUpdate> shown;
    bool modal = false;
    // Set before the command is triggered, because trigger() does not return while the dialog is
    // shown modally. The timer fires inside that modal loop and has to close the dialog, or the
    // test would hang.
    QTimer::singleShot(50, &form, [&] {
        shown = qobject_cast<TfUpdate*>(QApplication::activeModalWidget());
        // Stays false when the active modal widget is missing or of another type, since the cast
        // then gives null.
        modal = shown != nullptr && shown->isModal() && shown->parentWidget() == &form;
        if (shown != nullptr) {
            shown->close();
        }
    });
    form.ui().mCheck->trigger();
    QVERIFY(modal);
    QVERIFY(shown.isNull()); // freed when its modal showing ended
    // The QPointer follows only the dialog the timer saw; this also rules out any other one left
    // behind as a child of the form.
    QVERIFY(form.findChildren<TfUpdate*>().isEmpty());
}

QTEST_MAIN(TestUpdateDialog)
#include "tst_updatedialog.moc"
