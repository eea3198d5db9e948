// Every control that takes the focus shows it, in every theme: the same control grabbed with the keyboard focus
// and without it must differ in a visible number of pixels. A focus given by the keyboard (Tab) is what the
// styles show; a click shows none, so a mouse user sees the windows as they always were.
//
// The theme manager is process-wide: the test leaves the desktop's own look active again.

#include "about/uAbout.h"
#include "activity/uQuivvoForm.h"
#include "MainWindowServices.h"
#include "settings/uQuivvoDM.h"
#include "settings_dialog/uQuivvoRules.h"
#include "settings_dialog/uQuivvoSettings.h"
#include "themes/ThemeCatalogue.h"
#include "themes/ThemeManager.h"
#include "ui_uUpdate.h"
#include "update/uUpdate.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <vector>

using namespace quivvo;
using namespace quivvo::test;

namespace {

// A frame one pixel wide round the smallest of these controls (a day's check box) has more than this.
constexpr int visibleDifference = 24;

enum class Window { Main, Settings, Rules, Update, About };

struct Opened {
    std::unique_ptr<MainWindowServices> services;
    std::unique_ptr<QWidget> window;
};

Opened open(Window which)
{
    Opened opened;
    opened.services = std::make_unique<MainWindowServices>();
    Tdm& dm = opened.services->dm;
    // Minimize at start-up on, so that the stealth switch is enabled and takes the focus too.
    dm.setMinimizeOnStartUp(true);
    dm.setWorkingHoursOnly(true);
    dm.setPauseOnBattery(true);
    // And every rule with a control of its own on, so that those controls take the focus as well.
    dm.setOnlyWhileProgramsRun(true);
    dm.setStopWhenAway(true);
    dm.setToggleShortcut(true);
    switch (which) {
    case Window::Main:
        opened.window = std::make_unique<TquivvoForm>(dm, opened.services->idle, opened.services->pointer);
        break;
    case Window::Settings:
        opened.window = std::make_unique<TfSettings>(dm, nullptr);
        break;
    case Window::Rules:
        opened.window = std::make_unique<TfRules>(dm, nullptr);
        break;
    case Window::Update: {
        auto update = std::make_unique<TfUpdate>(nullptr);
        // What a check that found a newer version shows: the install button takes its turn.
        update->ui().bInstall->show();
        update->ui().Memo1->setPlainText(QStringLiteral("1.7.0.0\nhttps://example.invalid/\nFaster."));
        opened.window = std::move(update);
        break;
    }
    case Window::About:
        opened.window = std::make_unique<TfAbout>(nullptr);
        break;
    }
    return opened;
}

struct WindowControls {
    Window window;
    const char* windowName;
    QStringList controls;
};

/** Every control that Tab reaches in each window, in the order Tab reaches them. */
const std::vector<WindowControls>& focusableControls()
{
    static const std::vector<WindowControls> windows = {
        {Window::Main, "main", {"Image2"}},
        {Window::Settings,
         "settings",
         {"tsAutoStart", "tsMinimizeOnStartUp", "nbMinutes", "nbPixels", "cboStyles", "bClose", "tsStealthMode",
          "lblRules"}},
        {Window::Rules,
         "rules",
         {"tsPauseWhenLocked",
          "tsPauseOnBattery",
          "nbBatteryBelow",
          "tsWorkingHoursOnly",
          "cbMon",
          "cbTue",
          "cbWed",
          "cbThu",
          "cbFri",
          "cbSat",
          "cbSun",
          "teWorkingFrom",
          "teWorkingTo",
          "tsOnlyWhilePrograms",
          "edPrograms",
          "tsPauseWhenFullScreen",
          "tsOnlyWhenDocked",
          "tsStopWhenAway",
          "nbAwayHours",
          "tsToggleShortcut",
          "kseShortcut",
          "tsToggleNotifications",
          "bClose"}},
        {Window::Update, "update", {"bInstall", "Memo1", "Check"}},
        {Window::About, "about", {"cmdClose", "Memo1"}},
    };
    return windows;
}

/** How many pixels differ between two pictures of the same size. */
int differingPixels(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    if (first.size() != second.size()) {
        return -1;
    }
    int count = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* other = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            count += one[x] != other[x] ? 1 : 0;
        }
    }
    return count;
}

/** The control and a margin round it, where a focus frame may be drawn, as the window shows it. */
QImage grabAround(QWidget* control)
{
    constexpr int margin = 3;
    QWidget* window = control->window();
    window->repaint();
    const QRect area(control->mapTo(window, QPoint(-margin, -margin)), control->size() + QSize(2 * margin, 2 * margin));
    return window->grab(area).toImage();
}

} // namespace

class TestFocusVisible : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void focusedControlLooksDifferent_data();
    void focusedControlLooksDifferent();
    void clickedControlShowsNoFocusFrame();
    void everyControlTabReachesIsMeasured_data();
    void everyControlTabReachesIsMeasured();
};

void TestFocusVisible::cleanup()
{
    ThemeManager::instance().SetStyle(QStringLiteral("Windows"));
}

void TestFocusVisible::focusedControlLooksDifferent_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("control");
    for (const QString& theme : ThemeCatalogue::names()) {
        for (const auto& window : focusableControls()) {
            for (const QString& control : window.controls) {
                QTest::addRow("%s / %s / %s", qPrintable(theme), window.windowName, qPrintable(control))
                    << theme << int(window.window) << control;
            }
        }
    }
}

void TestFocusVisible::focusedControlLooksDifferent()
{
    QFETCH(QString, theme);
    QFETCH(int, window);
    QFETCH(QString, control);
    ThemeManager::instance().SetStyle(theme);
    Opened opened = open(Window(window));
    QWidget* shown = opened.window.get();
    shown->show();
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QWidget* target = shown->findChild<QWidget*>(control);
    QVERIFY2(target != nullptr, qPrintable(control));
    QVERIFY2(target->isVisibleTo(shown) && target->isEnabled(), qPrintable(control));
    QVERIFY(target->focusPolicy() & Qt::TabFocus);

    // Unfocused: the focus on no control, the window told the keyboard is in use.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    shown->setAttribute(Qt::WA_KeyboardFocusChange);
    QTest::qWait(20);
    const QImage without = grabAround(target);

    // Tab, as the user reaches it: Qt 6.11 takes a focus set by code, whatever its reason, as no keyboard use.
    for (int presses = 0; presses < 64 && !(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
         ++presses) {
        QWidget* receiver = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : shown;
        QTest::keyClick(receiver, Qt::Key_Tab);
    }
    QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
    QTest::qWait(20);
    const QImage with = grabAround(target);

    const int differing = differingPixels(without, with);
    QVERIFY2(differing >= visibleDifference,
             qPrintable(QStringLiteral("%1 pixels differ, %2 wanted").arg(differing).arg(visibleDifference)));
}

void TestFocusVisible::clickedControlShowsNoFocusFrame()
{
    // The menu picture is the main window's only control: a mouse user never sees a frame round it.
    MainWindowServices services;
    TquivvoForm form(services.dm, services.idle, services.pointer);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* picture = form.findChild<QWidget*>(QStringLiteral("Image2"));
    QVERIFY(picture != nullptr);
    const QImage before = grabAround(picture);
    picture->setFocus(Qt::MouseFocusReason);
    const QImage after = grabAround(picture);
    QCOMPARE(differingPixels(before, after), 0);
}

void TestFocusVisible::everyControlTabReachesIsMeasured_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("controls");
    for (const auto& window : focusableControls()) {
        QTest::newRow(window.windowName) << int(window.window) << window.controls;
    }
}

void TestFocusVisible::everyControlTabReachesIsMeasured()
{
    // A control added later that Tab reaches must show its focus too: the table above has to name it.
    QFETCH(int, window);
    QFETCH(QStringList, controls);
    Opened opened = open(Window(window));
    QWidget* shown = opened.window.get();
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QStringList reached;
    for (QWidget* w = shown->nextInFocusChain(); w != shown; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(shown) || !w->isEnabled() ||
            w->focusProxy() != nullptr) {
            continue;
        }
        // A compound control (a number box) hands its focus to a part: the control is what Tab reaches.
        QWidget* control = w;
        for (QWidget* up = w->parentWidget(); up != nullptr && up != shown; up = up->parentWidget()) {
            QWidget* proxy = up->focusProxy();
            while (proxy != nullptr && proxy->focusProxy() != nullptr) {
                proxy = proxy->focusProxy();
            }
            if (proxy == w) {
                control = up;
            }
        }
        reached << control->objectName();
    }
    // Tab goes round: where the round starts in the window does not matter, only what it passes.
    std::sort(reached.begin(), reached.end());
    std::sort(controls.begin(), controls.end());
    QCOMPARE(reached, controls);
}

QTEST_MAIN(TestFocusVisible)
#include "tst_focusvisible.moc"
