// Building a theme's palette from its main colours.

#include "themes/ThemePalette.h"

#include <QTest>

using namespace quivvo;

Q_DECLARE_METATYPE(quivvo::ThemeColours)

class TestThemePalette : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contrastRatioMatchesReferenceValues_data();
    void contrastRatioMatchesReferenceValues();
    void mainColoursTakeTheirRoles_data();
    void mainColoursTakeTheirRoles();
    void everyRoleIsSet_data();
    void everyRoleIsSet();
    void bevelShadesStepFromTheButtonFace_data();
    void bevelShadesStepFromTheButtonFace();
    void derivedTextStaysReadable_data();
    void derivedTextStaysReadable();
    void disabledTextIsDimmedButReadable_data();
    void disabledTextIsDimmedButReadable();
    void alternateRowsDifferFromBase_data();
    void alternateRowsDifferFromBase();
    void withEveryRoleSetKeepsColoursAndSetsEveryRole();
};

namespace {

constexpr QPalette::ColorGroup allGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

/** A row per drawn theme of the catalogue, with its colours. */
void addCatalogueRows()
{
    QTest::addColumn<ThemeColours>("colours");
    for (const ThemeEntry& entry : ThemeCatalogue::entries()) {
        if (entry.colours) {
            QTest::newRow(qPrintable(entry.name)) << *entry.colours;
        }
    }
}

double luminanceOrder(const QColor& colour)
{
    // Contrast against black grows with luminance, which is all the ordering checks need.
    return contrastRatio(colour, Qt::black);
}

} // namespace

void TestThemePalette::contrastRatioMatchesReferenceValues_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(0x0078D4) << QColor(0x0078D4) << 1.0;
    // Published reference values: #767676 is the lightest grey that reaches 4.5:1 on white.
    QTest::newRow("#767676 on white") << QColor(0x767676) << QColor(Qt::white) << 4.54;
    QTest::newRow("#0078D4 on white") << QColor(0x0078D4) << QColor(Qt::white) << 4.53;
}

void TestThemePalette::contrastRatioMatchesReferenceValues()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(contrastRatio(first, second))));
}

void TestThemePalette::mainColoursTakeTheirRoles_data()
{
    QTest::addColumn<ThemeColours>("colours");
    // Made-up colours, each distinct, so a role wired to the wrong colour shows.
    QTest::newRow("light") << ThemeColours{QColor(0xF1F2F3), QColor(0xD4D5D6), QColor(0xFEFDFC),
                                           QColor(0x101112), QColor(0x2050A0), QColor(0xFFFFFF)};
    QTest::newRow("dark") << ThemeColours{QColor(0x202428), QColor(0x404448), QColor(0x181A1C),
                                          QColor(0xF0EEEC), QColor(0x5080F0), QColor(0xFFFFFE)};
}

void TestThemePalette::mainColoursTakeTheirRoles()
{
    QFETCH(ThemeColours, colours);
    const QPalette palette = buildThemePalette(colours);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(palette.color(group, QPalette::Window), colours.window);
        QCOMPARE(palette.color(group, QPalette::WindowText), colours.text);
        QCOMPARE(palette.color(group, QPalette::Button), colours.button);
        QCOMPARE(palette.color(group, QPalette::ButtonText), colours.text);
        QCOMPARE(palette.color(group, QPalette::Base), colours.base);
        QCOMPARE(palette.color(group, QPalette::Text), colours.text);
        QCOMPARE(palette.color(group, QPalette::Highlight), colours.selection);
        QCOMPARE(palette.color(group, QPalette::HighlightedText), colours.selectionText);
        QCOMPARE(palette.color(group, QPalette::ToolTipBase), colours.window);
        QCOMPARE(palette.color(group, QPalette::ToolTipText), colours.text);
    }
    // Disabled controls keep their surfaces; only what is drawn on them fades.
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Window), colours.window);
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Button), colours.button);
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Base), colours.window);
}

void TestThemePalette::everyRoleIsSet_data()
{
    addCatalogueRows();
}

void TestThemePalette::everyRoleIsSet()
{
    // A role left unset would be filled in from the desktop's palette and leak its colours into the theme.
    QFETCH(ThemeColours, colours);
    const QPalette palette = buildThemePalette(colours);
    for (const QPalette::ColorGroup group : allGroups) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role == QPalette::NoRole) {
                continue; // names no colour; Qt 6.6 and later keep no "set" mark for it
            }
            QVERIFY2(palette.isBrushSet(group, QPalette::ColorRole(role)),
                     qPrintable(QStringLiteral("group %1 role %2").arg(group).arg(role)));
        }
    }
}

void TestThemePalette::bevelShadesStepFromTheButtonFace_data()
{
    addCatalogueRows();
}

void TestThemePalette::bevelShadesStepFromTheButtonFace()
{
    QFETCH(ThemeColours, colours);
    const QPalette palette = buildThemePalette(colours);
    for (const QPalette::ColorGroup group : allGroups) {
        const double light = luminanceOrder(palette.color(group, QPalette::Light));
        const double midlight = luminanceOrder(palette.color(group, QPalette::Midlight));
        const double button = luminanceOrder(palette.color(group, QPalette::Button));
        const double mid = luminanceOrder(palette.color(group, QPalette::Mid));
        const double dark = luminanceOrder(palette.color(group, QPalette::Dark));
        const double shadow = luminanceOrder(palette.color(group, QPalette::Shadow));
        // A near-white face cannot get lighter, so the light side may meet it; the dark side always steps down.
        QVERIFY(light >= midlight);
        QVERIFY(midlight >= button);
        QVERIFY(light > button || palette.color(group, QPalette::Light) == QColor(Qt::white));
        QVERIFY(button > mid);
        QVERIFY(mid > dark);
        QVERIFY(dark > shadow);
        // Shades of the face itself, not greys: the hue survives (grey faces have none, reported as -1). Only
        // the light side of a pale face may wash out to plain white.
        for (const QPalette::ColorRole shade : {QPalette::Light, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
            const QColor colour = palette.color(group, shade);
            if (shade == QPalette::Light && colour == QColor(Qt::white)) {
                continue;
            }
            QVERIFY2(qAbs(colour.hsvHue() - colours.button.hsvHue()) <= 2,
                     qPrintable(QStringLiteral("shade %1 is %2").arg(shade).arg(colour.name())));
        }
    }
}

void TestThemePalette::derivedTextStaysReadable_data()
{
    addCatalogueRows();
}

void TestThemePalette::derivedTextStaysReadable()
{
    QFETCH(ThemeColours, colours);
    const QPalette palette = buildThemePalette(colours);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole background : {QPalette::Base, QPalette::Window}) {
            const QColor surface = palette.color(group, background);
            QVERIFY2(contrastRatio(palette.color(group, QPalette::Link), surface) >= 4.5,
                     qPrintable(palette.color(group, QPalette::Link).name()));
            QVERIFY2(contrastRatio(palette.color(group, QPalette::LinkVisited), surface) >= 4.5,
                     qPrintable(palette.color(group, QPalette::LinkVisited).name()));
        }
        QVERIFY(palette.color(group, QPalette::LinkVisited) != palette.color(group, QPalette::Link));
        QVERIFY(contrastRatio(palette.color(group, QPalette::ToolTipText),
                              palette.color(group, QPalette::ToolTipBase)) >= 4.5);

        // A hint, not an entry: fainter than typed text, yet still legible.
        const QColor base = palette.color(group, QPalette::Base);
        const double placeholder = contrastRatio(palette.color(group, QPalette::PlaceholderText), base);
        QVERIFY2(placeholder >= 3.0, qPrintable(QString::number(placeholder)));
        QVERIFY(placeholder < contrastRatio(palette.color(group, QPalette::Text), base));
    }
}

void TestThemePalette::disabledTextIsDimmedButReadable_data()
{
    addCatalogueRows();
}

void TestThemePalette::disabledTextIsDimmedButReadable()
{
    QFETCH(ThemeColours, colours);
    const QPalette palette = buildThemePalette(colours);
    const struct {
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::Link, QPalette::Window},
    };
    for (const auto& pair : pairs) {
        const double disabled = contrastRatio(palette.color(QPalette::Disabled, pair.text),
                                              palette.color(QPalette::Disabled, pair.background));
        const double active =
            contrastRatio(palette.color(QPalette::Active, pair.text), palette.color(QPalette::Active, pair.background));
        const QString which =
            QStringLiteral("role %1: disabled %2, active %3").arg(pair.text).arg(disabled).arg(active);
        QVERIFY2(disabled >= 3.0, qPrintable(which));
        QVERIFY2(disabled < active, qPrintable(which));
    }

    // A disabled selection loses its accent colour; what is written on it stays readable. (Some accents carry
    // white text at barely 3:1, so the grey one may well read better.)
    const QColor disabledSelection = palette.color(QPalette::Disabled, QPalette::Highlight);
    QVERIFY(disabledSelection != colours.selection);
    QVERIFY(disabledSelection.hsvSaturation() < colours.selection.hsvSaturation());
    QVERIFY(contrastRatio(palette.color(QPalette::Disabled, QPalette::HighlightedText), disabledSelection) >= 3.0);
}

void TestThemePalette::alternateRowsDifferFromBase_data()
{
    addCatalogueRows();
}

void TestThemePalette::alternateRowsDifferFromBase()
{
    QFETCH(ThemeColours, colours);
    const QPalette palette = buildThemePalette(colours);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor alternate = palette.color(QPalette::Active, QPalette::AlternateBase);
    QVERIFY(alternate != base);
    // Faint: rows are told apart without the text on them losing contrast.
    QVERIFY(contrastRatio(alternate, base) < 1.2);
    QVERIFY(contrastRatio(palette.color(QPalette::Active, QPalette::Text), alternate) >= 4.5);
}

void TestThemePalette::withEveryRoleSetKeepsColoursAndSetsEveryRole()
{
    QPalette source(QColor(0x336699), QColor(0xEEDDCC));
    source.setColor(QPalette::Disabled, QPalette::Text, QColor(0x808080));
    source.setResolveMask(0); // as the application palette is when nobody set one

    const QPalette copy = withEveryRoleSet(source);
    for (const QPalette::ColorGroup group : allGroups) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = QPalette::ColorRole(role);
            if (colourRole == QPalette::NoRole) {
                continue;
            }
            QVERIFY(copy.isBrushSet(group, colourRole));
            QCOMPARE(copy.brush(group, colourRole), source.brush(group, colourRole));
        }
    }
    QCOMPARE(copy, source);
}

QTEST_GUILESS_MAIN(TestThemePalette)
#include "tst_themepalette.moc"
