// The About box: its seven memo lines from the version information and the operating-system line, the product
// name, the layout, the keyboard, wrapping and centring, colours under every theme, and the menu command.

#include "about/uAbout.h"
#include "activity/uQuivvoForm.h"
#include "FakeVersionInfo.h"
#include "MainWindowServices.h"
#include "platform/OsDescription.h"
#include "platform/VersionInfo.h"
#include "settings/uQuivvoDM.h"
#include "themes/ThemeManager.h"
#include "themes/ThemePalette.h"
#include "ui_uAbout.h"
#include "ui_uQuivvoForm.h"

#include <map>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <stdexcept>
#include <string>

using namespace quivvo;
using namespace quivvo::test;

namespace {

using Values = std::map<std::string, std::string>;

// The base record that tests copy and alter. Several values are equal, such as FileVersion and
// ProductVersion, so the full record alone could not show a box reading the wrong key; the rows of
// memoAndProductName_data that drop one key do that.
const Values quivvoRecord{
    {"CompanyName", "Brambleworth"},
    {"FileDescription", "quivvoPad"},
    {"FileVersion", "1.6.0.0"},
    {"InternalName", "quivvoPad 1.6.0.0"},
    {"LegalCopyright", "Copyright (c) 2024 Brambleworth"},
    {"LegalTrademarks", "quivvoPad is a trademark of Brambleworth"},
    {"OriginalFilename", "quivvoPad"},
    {"ProductName", "quivvoPad"},
    {"ProductVersion", "1.6.0.0"},
    {"Comments", "Brambleworth - Always there"},
};

const QString osLine = QStringLiteral("Debian GNU/Linux 12 (bookworm) (Version 12, OS Build 6.1.0.28, 64-bit Edition)");
// Expected in the four record lines and the product name when there is no record at all. A record
// that merely lacks a key gives an empty string instead.
const QString notAvailable = QStringLiteral("Value Not Available");

// The map is taken by value, so the erase changes a copy and quivvoRecord stays whole for the
// other rows. A key that is not there erases nothing.
Values without(Values values, const std::string& key)
{
    values.erase(key);
    return values;
}

/** A record with the given keys, or none at all. */
std::unique_ptr<platform::VersionInfo> versionInfo(std::optional<Values> record)
{
    // An empty optional and an optional holding an empty map are different cases: the first stands
    // for an executable without a record, the second for a record without keys. The box shows them
    // differently, so they must not be merged here.
    return record ? std::make_unique<FakeVersionInfo>(std::move(*record)) : std::make_unique<FakeVersionInfo>();
}

std::function<std::string()> fixedOs(const QString& line)
{
    // The line is captured by value, so the returned function stays usable after the caller's
    // string is gone.
    return [line] {
        return line.toStdString();
    };
}

QStringList memoLines(TfAbout& box)
{
    // toPlainText puts a line feed between paragraphs, and split keeps empty parts, so the blank
    // fifth line counts. An empty memo would give a list of one empty string, not an empty list.
    return box.ui().Memo1->toPlainText().split(QLatin1Char('\n'));
}

/** The colour on the widget's grab that stands out most from white, and how far. */
double strongestContrastOnWhite(const QImage& image, const QRect& area)
{
    // 1.0 is the ratio of a colour to itself, so an area of pure white returns 1.0. The maximum is
    // taken because smoothed glyph edges are paler than the strokes; one solid pixel of text is
    // enough to find its colour.
    double strongest = 1.0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive loops:
    // QRect(184, 177, 273, 33) covers x 184 to 456 and y 177 to 209. Callers pass widget
    // coordinates, which match the image's pixels at a device pixel ratio of 1.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), QColor(Qt::white)));
        }
    }
    return strongest;
}

} // namespace

// Lets the optional record travel through a test data column. It has to stand outside the unnamed
// namespace, and the alias Values keeps the comma between the map's template arguments from
// splitting the macro's argument.
Q_DECLARE_METATYPE(std::optional<Values>)

class TestAboutBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once before the rest, cleanup after
    // each test function and data row, and a slot ending in _data supplies the rows of the one it
    // is named after.
    void initTestCase();
    void cleanup();
    void memoAndProductName_data();
    void memoAndProductName();
    void eachOpeningReadsAnewAndShowsTheSameText();
    void missingSourcesAreRefused();
    void layout();
    void controls_data();
    void controls();
    void centredOnTheWorkArea();
    void closeHasTheFocusThenTheMemo();
    void keys_data();
    void keys();
    void longLinesWrapAndStayCentred_data();
    void longLinesWrapAndStayCentred();
    void whitePaperAndReadableTextUnderEveryTheme_data();
    void whitePaperAndReadableTextUnderEveryTheme();
    void textColourFollowsTheTheme_data();
    void textColourFollowsTheTheme();
    void themeChangeWhileOpen();
    void menuCommandOpensTheBoxModallyAndFreesIt();

private:
    // Set once in initTestCase and compared under each theme in
    // whitePaperAndReadableTextUnderEveryTheme. Taken later, it could hold a theme's colour and
    // the comparison would prove nothing.
    QColor m_desktopWindowText;
};

void TestAboutBox::initTestCase()
{
    // Before any theme: what the desktop's own look gives text.
    m_desktopWindowText = QApplication::palette().color(QPalette::WindowText);
}

void TestAboutBox::cleanup()
{
    // The theme manager is shared by the whole process, so a theme set by one row would carry over
    // to the next test. The reset sits here because a failing QCOMPARE returns from its test
    // function at once and would skip a reset at its end.
    ThemeManager::instance().SetStyle(QStringLiteral("Windows"));
}

void TestAboutBox::memoAndProductName_data()
{
    QTest::addColumn<std::optional<Values>>("record"); // nullopt: the executable carries none
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("productName");

    // Lines are compared letter by letter, so this heading has to match the box's own wording
    // exactly. It is the sixth line, after a blank one, and stands there with or without a record.
    const QString os = QStringLiteral("Operation System");
    const QString copyright = QStringLiteral("Copyright (c) 2024 Brambleworth");
    const QString comments = QStringLiteral("Brambleworth - Always there");
    QTest::newRow("quivvoPad's record") << std::optional<Values>(quivvoRecord)
                                        << QStringList{"quivvoPad", "1.6.0.0", copyright, comments, "", os, osLine}
                                        << "quivvoPad";
    // Only the version lines and the product name depend on the record; the blank line, the
    // heading and the operating-system line are expected unchanged.
    QTest::newRow("no record") << std::optional<Values>()
                               << QStringList{notAvailable, notAvailable, notAvailable, notAvailable, "", os, osLine}
                               << notAvailable;
    // Also tells OriginalFilename from ProductName, which hold the same text in the full record:
    // here the first line empties while the product name stays.
    QTest::newRow("no OriginalFilename: the first line is empty")
        << std::optional<Values>(without(quivvoRecord, "OriginalFilename"))
        << QStringList{"", "1.6.0.0", copyright, comments, "", os, osLine} << "quivvoPad";
    QTest::newRow("no FileVersion") << std::optional<Values>(without(quivvoRecord, "FileVersion"))
                                    << QStringList{"quivvoPad", "", copyright, comments, "", os, osLine} << "quivvoPad";
    QTest::newRow("no LegalCopyright") << std::optional<Values>(without(quivvoRecord, "LegalCopyright"))
                                       << QStringList{"quivvoPad", "1.6.0.0", "", comments, "", os, osLine}
                                       << "quivvoPad";
    QTest::newRow("no Comments") << std::optional<Values>(without(quivvoRecord, "Comments"))
                                 << QStringList{"quivvoPad", "1.6.0.0", copyright, "", "", os, osLine} << "quivvoPad";
    QTest::newRow("no ProductName: an empty pane")
        << std::optional<Values>(without(quivvoRecord, "ProductName"))
        << QStringList{"quivvoPad", "1.6.0.0", copyright, comments, "", os, osLine} << "";
    // The counterpart of the row without a record: the record exists, so the missing values are
    // empty strings and not the notice.
    QTest::newRow("an empty record") << std::optional<Values>(Values{}) << QStringList{"", "", "", "", "", os, osLine}
                                     << "";
    // Tags and entities must come out as typed. The label's text() returns its string whatever the
    // format, so for the product name it is the textFormat check in layout() that rules out
    // rendering as markup.
    Values markup = quivvoRecord;
    markup["ProductName"] = "<b>quivvo</b>Pad";
    markup["Comments"] = "<i>not</i> &amp; markup";
    QTest::newRow("markup shows as it is")
        << std::optional<Values>(markup)
        << QStringList{"quivvoPad", "1.6.0.0", copyright, "<i>not</i> &amp; markup", "", os, osLine}
        << "<b>quivvo</b>Pad";
    // Each line-break character becomes one space: a carriage return and line feed give two, a
    // lone line feed one. Left in, the breaks would add paragraphs and shift the lines below.
    Values breaks = quivvoRecord;
    breaks["LegalCopyright"] = "Copyright (c) 2024\r\nBrambleworth";
    breaks["Comments"] = "one\ntwo";
    QTest::newRow("a value with line breaks stays one line")
        << std::optional<Values>(breaks)
        << QStringList{"quivvoPad", "1.6.0.0", "Copyright (c) 2024  Brambleworth", "one two", "", os, osLine}
        << "quivvoPad";
}

void TestAboutBox::memoAndProductName()
{
    QFETCH(std::optional<Values>, record);
    QFETCH(QStringList, lines);
    QFETCH(QString, productName);
    TfAbout box(nullptr, versionInfo(record), fixedOs(osLine));
    QCOMPARE(memoLines(box), lines);
    // Counted on the document as well, because a soft line break inside a paragraph also reads as
    // a line feed in toPlainText. Seven blocks mean that each line is a paragraph of its own.
    QCOMPARE(box.ui().Memo1->document()->blockCount(), 7);
    QCOMPARE(box.ui().RzVersionInfoStatus1->text(), productName);
}

void TestAboutBox::eachOpeningReadsAnewAndShowsTheSameText()
{
    int asked = 0;
    // Counts how often a box asks for the operating-system line. The counter is captured by
    // reference, so it has to outlive both boxes.
    const auto countingOs = [&asked] {
        ++asked;
        return osLine.toStdString();
    };
    QStringList first;
    {
        TfAbout box(nullptr, versionInfo(quivvoRecord), countingOs);
        first = memoLines(box);
    }
    TfAbout second(nullptr, versionInfo(quivvoRecord), countingOs);
    // One question for each of the two boxes: the second does not reuse the first one's answer.
    QCOMPARE(asked, 2);
    QCOMPARE(memoLines(second), first);
    QCOMPARE(first.size(), 7);

    // FormCreate run again on the same window replaces its lines rather than adding to them.
    second.FormCreate();
    QCOMPARE(memoLines(second), first);

    // The program's own sources, as the menu command uses them: the same text twice, the platform's line last.
    const QStringList own = memoLines(*std::make_unique<TfAbout>(nullptr));
    // The size is checked before the entries are read by index below. The temporary box is gone by
    // now, but the list holds its own strings.
    QCOMPARE(own.size(), 7);
    QCOMPARE(memoLines(*std::make_unique<TfAbout>(nullptr)), own);
    QCOMPARE(own.last(), QString::fromStdString(platform::describeOperatingSystem()));
    QCOMPARE(own.at(5), QStringLiteral("Operation System"));
    // The program's record, which every test of the application library carries too.
    QCOMPARE(own.at(1), QStringLiteral(QUIVVO_VERSION));
    QCOMPARE(TfAbout(nullptr).ui().RzVersionInfoStatus1->text(), QStringLiteral("quivvoPad"));
}

void TestAboutBox::missingSourcesAreRefused()
{
    // One source is missing at a time, a null pointer here and an empty function below, with the
    // other one valid, so each refusal can come only from the source under test.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TfAbout(nullptr, nullptr, fixedOs(osLine)));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TfAbout(nullptr, versionInfo(quivvoRecord), {}));
}

void TestAboutBox::layout()
{
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    QCOMPARE(box.objectName(), QStringLiteral("fAbout"));
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    QCOMPARE(box.size(), QSize(641, 436));
    // Minimum and maximum equal the size, so the user cannot resize the box and the fixed
    // positions in controls_data hold.
    QCOMPARE(box.minimumSize(), QSize(641, 436));
    QCOMPARE(box.maximumSize(), QSize(641, 436));
    // pixelSize gives -1 for a font set in points, so this also shows that the size is fixed in
    // pixels.
    QCOMPARE(box.font().pixelSize(), 12);

    const Qt::WindowFlags flags = box.windowFlags();
    // The window type is a value spread over several bits, not a single flag. Masking and
    // comparing rules out other types that share bits with a dialog.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    Ui::TfAbout& ui = box.ui();
    // The banner at its natural size, centred; the logo shrunk from 48 to 40 pixels.
    QCOMPARE(ui.Image1->pixmap().deviceIndependentSize(), QSizeF(640, 130));
    QCOMPARE(ui.Image1->alignment(), Qt::AlignCenter);
    QCOMPARE(ui.Image2->pixmap().deviceIndependentSize(), QSizeF(40, 40));
    QCOMPARE(ui.Image2->alignment(), Qt::AlignCenter);
    // The logo keeps its transparency, so the white paper shows around it.
    QVERIFY(ui.Image2->pixmap().hasAlphaChannel());
    // An alpha channel only says that the format can be transparent; the corner pixel shows that
    // the picture really is.
    QCOMPARE(ui.Image2->pixmap().toImage().pixelColor(0, 0).alpha(), 0);

    // The product name: centred, semibold and bold at 17 pixels, frameless and transparent.
    QLabel& name = *ui.RzVersionInfoStatus1;
    QCOMPARE(name.alignment(), Qt::AlignCenter);
    QCOMPARE(name.font().pixelSize(), 17);
    QVERIFY(name.font().bold());
    QCOMPARE(name.frameWidth(), 0);
    QVERIFY(!name.autoFillBackground());
    QCOMPARE(name.textFormat(), Qt::PlainText);

    // The memo can be read, selected and copied, never changed.
    QPlainTextEdit& memo = *ui.Memo1;
    QVERIFY(memo.isReadOnly());
    QCOMPARE(memo.frameWidth(), 0);
    QVERIFY(memo.textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(memo.textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    // Selecting by mouse and keyboard stays on while editing is off. keys() tries the same by
    // typing into the memo.
    QVERIFY(!memo.textInteractionFlags().testFlag(Qt::TextEditable));
    QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!memo.toPlainText().contains(QStringLiteral("Memo1")));

    QCOMPARE(ui.cmdClose->text(), QStringLiteral("Close"));
}

void TestAboutBox::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Below the full-width banner the controls are centred in the 641 pixels, rounded down: the
    // logo at (641 - 40) / 2 = 300, the name at (641 - 273) / 2 = 184, the memo at 24 and the
    // button at 283. A change of width has to move x too.
    QTest::newRow("banner") << "Image1" << QRect(0, 0, 641, 130);
    QTest::newRow("logo") << "Image2" << QRect(300, 135, 40, 40);
    QTest::newRow("product name") << "RzVersionInfoStatus1" << QRect(184, 177, 273, 33);
    QTest::newRow("memo") << "Memo1" << QRect(24, 214, 593, 171);
    QTest::newRow("close") << "cmdClose" << QRect(283, 403, 75, 25);
}

void TestAboutBox::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    // Found by object name, so renaming a control in the form breaks this test and keys() at run
    // time, not at compile time.
    const auto* control = box.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // Geometry is relative to the parent, so the expected rectangles are positions in the box only
    // while the control is its direct child.
    QCOMPARE(control->parentWidget(), static_cast<QWidget*>(&box));
    QCOMPARE(control->geometry(), geometry);
}

void TestAboutBox::centredOnTheWorkArea()
{
    // No window of the program is active here, so the primary screen's work area decides.
    QVERIFY(QApplication::activeWindow() == nullptr);
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Both centres come from QRect::center and round alike. For a work area of 1920 by 1080 at the
    // origin the centre is (959, 539), which puts the 641 by 436 box at (639, 322).
    QCOMPARE(QRect(box.pos(), box.size()).center(), area.center());
}

void TestAboutBox::closeHasTheFocusThenTheMemo()
{
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    box.show();
    // No widget has the application's focus until its window is active, so the checks below would
    // see null without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box.ui().cmdClose));
    QVERIFY(box.ui().cmdClose->hasFocus());

    // Tab order: the button, then the memo, and round again; the pictures and the name take no focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box.ui().Memo1));
    // This Tab goes to the memo itself, which has to pass it on and not keep it as a character.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box.ui().cmdClose));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box.ui().Memo1));
}

void TestAboutBox::keys_data()
{
    QTest::addColumn<QString>("focus"); // the control that has the focus when the key comes
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter on Close") << "cmdClose" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on Close") << "cmdClose" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on Close") << "cmdClose" << int(Qt::Key_Space) << true;
    // QDialog closes on Escape by default; this box is expected to stay open, from the button as
    // well as from the memo.
    QTest::newRow("Escape on Close") << "cmdClose" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the memo") << "Memo1" << int(Qt::Key_Escape) << false;
    QTest::newRow("typing in the memo") << "Memo1" << int(Qt::Key_A) << false;
}

void TestAboutBox::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, closes);
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    const QStringList before = memoLines(box);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    auto* target = box.findChild<QWidget*>(focus);
    QVERIFY(target != nullptr);
    target->setFocus();
    // keyClick sends the key to the target whether or not it has the focus, so the focus is
    // confirmed first.
    QCOMPARE(QApplication::focusWidget(), target);
    QSignalSpy finished(&box, &QDialog::finished);
    QTest::keyClick(target, Qt::Key(key));
    // The box lives on the stack and is read again after closing, so closing must hide it and not
    // delete it.
    QCOMPARE(box.isVisible(), !closes);
    // A closing key must end the dialog exactly once; any other key must not emit the signal at
    // all.
    QCOMPARE(finished.size(), closes ? 1 : 0);
    QCOMPARE(memoLines(box), before);
}

void TestAboutBox::longLinesWrapAndStayCentred_data()
{
    QTest::addColumn<QString>("os");
    QString words;
    for (int i = 0; i < 12; ++i) {
        words += QStringLiteral("Extraordinarily Long Distribution Name %1 ").arg(i);
    }
    QTest::newRow("words") << words.trimmed();
    // Without a space to break at, the text can wrap only inside the word. The other row has
    // spaces and wraps between words.
    QTest::newRow("one word longer than the box") << QString(400, QLatin1Char('W'));
}

void TestAboutBox::longLinesWrapAndStayCentred()
{
    QFETCH(QString, os);
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(os));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QTextDocument& document = *box.ui().Memo1->document();
    // Wrapping splits a paragraph into layout lines, not into new blocks, so the count stays seven
    // and the last line still equals the full text.
    QCOMPARE(document.blockCount(), 7);
    QCOMPARE(memoLines(box).last(), os);
    // Lines are laid out inside the document's margin on both sides, so a centred one centres on the viewport.
    const qreal viewportWidth = box.ui().Memo1->viewport()->width();
    // The margin is taken off both sides: a viewport 593 wide with a margin of 4 leaves 585 for a
    // line, while the centre stays at 296.5. The widths are qreal so that the half is not cut off.
    const qreal width = viewportWidth - 2 * document.documentMargin();
    int wrappedLines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        QVERIFY(layout != nullptr);
        QVERIFY(layout->textOption().alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(layout->textOption().wrapMode() != QTextOption::NoWrap);
        // An empty paragraph has no text to measure, but its alignment and wrap mode have already
        // been checked above.
        if (block.text().isEmpty()) {
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            // The natural rectangle covers just the text, not the whole width given to the line,
            // so its centre shows whether the text is centred. The tolerances below allow for
            // rounding.
            const QRectF line = layout->lineAt(i).naturalTextRect();
            QVERIFY2(line.width() <= width + 0.5,
                     qPrintable(
                         QStringLiteral("line %1 of block %2 is wider than the box").arg(i).arg(block.blockNumber())));
            QVERIFY2(qAbs(line.center().x() - viewportWidth / 2) <= 1.0,
                     qPrintable(QStringLiteral("line %1 of block %2 is not centred: %3 of %4")
                                    .arg(i)
                                    .arg(block.blockNumber())
                                    .arg(line.center().x())
                                    .arg(viewportWidth)));
        }
        // Blocks count from 0, so 6 is the seventh line, the operating system's. If it were never
        // reached, wrappedLines would stay 0 and the final check would fail.
        if (block.blockNumber() == 6) {
            wrappedLines = layout->lineCount();
        }
    }
    QVERIFY2(wrappedLines > 1, "the long line did not wrap");
}

void TestAboutBox::whitePaperAndReadableTextUnderEveryTheme_data()
{
    QTest::addColumn<QString>("theme");
    // The rows come from the theme manager's own list, so a newly added theme is tested without a
    // change here.
    for (const QString& theme : ThemeManager::instance().StyleNames()) {
        QTest::newRow(qPrintable(theme)) << theme;
    }
}

void TestAboutBox::whitePaperAndReadableTextUnderEveryTheme()
{
    QFETCH(QString, theme);
    ThemeManager::instance().SetStyle(theme);
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage image = box.grab().toImage();

    // Paper around the controls and in the memo below its lines stays white.
    for (const QPoint at : {QPoint(5, 140), QPoint(635, 200), QPoint(10, 430), QPoint(630, 430), QPoint(100, 380),
                            QPoint(500, 380), QPoint(30, 160)}) {
        // The points avoid the controls, such as (5, 140) below the banner that ends at y 129, or
        // lie low in the memo, which ends at y 384. The match is exact, so even a slight tint from
        // a theme fails.
        QCOMPARE(image.pixelColor(at), QColor(Qt::white));
    }
    // Text of the memo and the product name reads on it.
    const double memoContrast = strongestContrastOnWhite(image, QRect(24, 214, 593, 120));
    // 4.5 is the WCAG minimum for normal text; black on white reaches 21. The area stops 120
    // pixels down the memo, above the two memo points sampled as blank paper.
    QVERIFY2(memoContrast >= 4.5, qPrintable(QStringLiteral("memo text contrast %1").arg(memoContrast)));
    const double nameContrast = strongestContrastOnWhite(image, QRect(184, 177, 273, 33));
    QVERIFY2(nameContrast >= 4.5, qPrintable(QStringLiteral("product name contrast %1").arg(nameContrast)));
    // The product name and the button keep the desktop's look whatever the theme.
    QCOMPARE(box.ui().RzVersionInfoStatus1->palette().color(QPalette::WindowText), m_desktopWindowText);
    // Compares the style objects themselves: button and label must share one and the same style,
    // not two that look alike.
    QCOMPARE(box.ui().cmdClose->style(), box.ui().RzVersionInfoStatus1->style());
}

void TestAboutBox::textColourFollowsTheTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QColor>("text");
    // Light themes give their own text colour; the dark ones, whose white text would vanish on white, their
    // window colour.
    QTest::newRow("Polar Light") << "Windows11 Polar Light" << QColor(Qt::black);
    // A dark theme's window colour becomes the text colour here: 0x343648 is red 52, green 54,
    // blue 72, dark enough to read on white.
    QTest::newRow("Polar Dark") << "Windows11 Polar Dark" << QColor(0x343648);
    QTest::newRow("Modern Dark") << "Windows11 Modern Dark" << QColor(0x2B2B2B);
    QTest::newRow("MineShaft") << "Windows11 MineShaft" << QColor(0x272727);
}

void TestAboutBox::textColourFollowsTheTheme()
{
    QFETCH(QString, theme);
    QFETCH(QColor, text);
    ThemeManager::instance().SetStyle(theme);
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    QCOMPARE(box.palette().color(QPalette::WindowText), text);
    // The box and the memo take their text colour from different palette roles, WindowText and
    // Text, so both are checked; likewise Window and Base for the paper.
    QCOMPARE(box.ui().Memo1->palette().color(QPalette::Text), text);
    QCOMPARE(box.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(box.ui().Memo1->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestAboutBox::themeChangeWhileOpen()
{
    ThemeManager::instance().SetStyle(QStringLiteral("Windows11 Polar Light"));
    TfAbout box(nullptr, versionInfo(quivvoRecord), fixedOs(osLine));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Establishes the starting colour, so that the values below can only come from the change of
    // theme.
    QCOMPARE(box.ui().Memo1->palette().color(QPalette::Text), QColor(Qt::black));

    ThemeManager::instance().SetStyle(QStringLiteral("Windows11 Polar Dark"));
    // Read straight after SetStyle, with no event loop in between: the open box must take the new
    // colours before that call returns.
    QCOMPARE(box.palette().color(QPalette::WindowText), QColor(0x343648));
    QCOMPARE(box.ui().Memo1->palette().color(QPalette::Text), QColor(0x343648));
    QCOMPARE(box.ui().Memo1->palette().color(QPalette::Base), QColor(Qt::white));
    // Lets pending events run before the pixel is sampled, so a late repaint or palette change
    // that spoils the white would show.
    QTest::qWait(20);
    QCOMPARE(box.grab().toImage().pixelColor(5, 140), QColor(Qt::white));
}

void TestAboutBox::menuCommandOpensTheBoxModallyAndFreesIt()
{
    // Declared before the form, which is built on its members, so it is destroyed after the form.
    MainWindowServices services;
    TquivvoForm form(services.dm, services.idle, services.pointer);
    form.show();

    QPointer<TfAbout> shown;
    bool modal = false;
    QStringList lines;
    // Set up before the trigger because that call blocks while the box is shown modally; the timer
    // fires inside the box's own event loop.
    QTimer::singleShot(50, &form, [&] {
        shown = qobject_cast<TfAbout*>(QApplication::activeModalWidget());
        // The findings are stored and checked after the trigger: a QVERIFY in here would leave
        // only the lambda, not the test.
        modal = shown != nullptr && shown->isModal() && shown->isVisible() && shown->parentWidget() == &form;
        if (shown != nullptr) {
            lines = memoLines(*shown);
            // Closes the box through its own button, which ends the modal loop and lets the
            // trigger below return. The lines are copied first, while the box still exists.
            shown->ui().cmdClose->click();
        }
    });
    form.ui().mAbout->trigger();
    QVERIFY(modal);
    QCOMPARE(lines.size(), 7);
    QVERIFY(shown.isNull()); // freed when its modal showing ended
    // The box was a child of the form, so one that was only hidden would still be found here, and
    // repeated openings would pile up.
    QVERIFY(form.findChildren<TfAbout*>().isEmpty());
}

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the Q_OBJECT class defined in this source file; without it the test does
// not link.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
