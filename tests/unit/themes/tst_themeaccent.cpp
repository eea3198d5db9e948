// The controls that show a theme's accent (a checked switch, the current item of a list, the progress pane) are
// drawn in the theme's own selection colour, whatever the running Qt fills them with: from Qt 6.6 on, styles and
// our own controls fill them with the palette's accent, which the desktop sets unless the theme does.

#include "widgets/ToggleSwitch.h"
#include "themes/ThemeCatalogue.h"
#include "themes/ThemeManager.h"
#include "widgets/StatusBar.h"

#include <optional>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace quivvo;

Q_DECLARE_METATYPE(quivvo::ThemeColours)

class TestThemeAccent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void accentedControlsTakeTheThemesSelectionColour_data();
    void accentedControlsTakeTheThemesSelectionColour();
};

namespace {

QColor pixelAt(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

/**
 * A list with two rows, the first current, as the theme draws it; with @p accent it is drawn with that colour in
 * every role a style may fill a current row with instead.
 */
QImage listImage(const std::optional<QColor>& accent)
{
    QListWidget list;
    list.addItems({QStringLiteral("first"), QStringLiteral("second")});
    list.setCurrentRow(0);
    if (accent) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Highlight, *accent);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        palette.setColor(QPalette::Accent, *accent);
#endif
        list.setPalette(palette);
    }
    list.resize(200, 80);
    list.show();
    list.activateWindow();
    if (!QTest::qWaitForWindowActive(&list)) {
        qFatal("the list did not become active");
    }
    list.setFocus();
    return list.grab().toImage();
}

} // namespace

void TestThemeAccent::accentedControlsTakeTheThemesSelectionColour_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<ThemeColours>("colours");
    for (const ThemeEntry& entry : ThemeCatalogue::entries()) {
        if (entry.colours) {
            QTest::newRow(qPrintable(entry.name)) << entry.name << *entry.colours;
        }
    }
}

void TestThemeAccent::accentedControlsTakeTheThemesSelectionColour()
{
    QFETCH(QString, theme);
    QFETCH(ThemeColours, colours);
    ThemeManager::instance().SetStyle(theme);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* toggle = new ToggleSwitch(&window);
    toggle->setState(ToggleSwitchState::On);
    auto* progress = new ProgressStatus(&window);
    progress->setTotalParts(100);
    progress->setPartsComplete(100);
    layout->addWidget(toggle);
    layout->addWidget(progress);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const QColor expected = colours.selection.toRgb();
    // The switch's track left of its thumb, half way down.
    const int trackMiddle = toggle->height() / 2;
    QCOMPARE(pixelAt(toggle, QPoint(trackMiddle, trackMiddle)).toRgb(), expected);
    QCOMPARE(pixelAt(progress, progress->rect().center()).toRgb(), expected);
    // Fusion shades a current row from the colour it fills it with, so the row is compared with one drawn with
    // the theme's selection colour as that colour.
    QCOMPARE(listImage(std::nullopt), listImage(expected));
}

QTEST_MAIN(TestThemeAccent)
#include "tst_themeaccent.moc"
