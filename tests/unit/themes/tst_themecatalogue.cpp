// The theme names, their order and colours, and finding a theme by name.

#include "themes/ThemeCatalogue.h"

#include <QTest>

using namespace quivvo;

class TestThemeCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesInListOrder();
    void onlyTheDesktopLookHasNoColours();
    void seThemesShareTheirNamesakesColours_data();
    void seThemesShareTheirNamesakesColours();
    void everyNameFindsItself_data();
    void everyNameFindsItself();
    void find_data();
    void find();
};

namespace {

// The order counts as much as the names: everyNameFindsItself_data() takes each name's position
// here as the index find() must return, so "Windows" is 0 and "Windows11 Impressive Dark SE" is 2.
const QStringList expectedNames{
    "Windows",
    "Windows11 Impressive Dark",
    "Windows11 Impressive Dark SE",
    "Windows11 Impressive Light",
    "Windows11 Impressive Light SE",
    "Windows11 MineShaft",
    "Windows11 Modern Dark",
    "Windows11 Modern Light",
    "Windows11 Polar Dark",
    "Windows11 Polar Light",
    "Windows11 White Smoke",
};

// Compares names exactly and walks the entries itself, so the colour tests do not lean on the
// lookup that other tests here are checking.
const ThemeEntry& entryNamed(const QString& name)
{
    for (const ThemeEntry& entry : ThemeCatalogue::entries()) {
        if (entry.name == name) {
            return entry;
        }
    }
    // A reference cannot stand for "nothing found", so a mistyped name in a test ends in an
    // exception.
    throw std::out_of_range("no such theme in the catalogue");
}

} // namespace

void TestThemeCatalogue::namesInListOrder()
{
    QCOMPARE(ThemeCatalogue::names(), expectedNames);
    // Ties the entries to the names by number as well, so an entry that names() left out would be
    // noticed.
    QCOMPARE(qsizetype(ThemeCatalogue::entries().size()), expectedNames.size());
    QCOMPARE(ThemeCatalogue::entries()[std::size_t(ThemeCatalogue::nativeIndex)].name, QStringLiteral("Windows"));
}

void TestThemeCatalogue::onlyTheDesktopLookHasNoColours()
{
    for (const ThemeEntry& entry : ThemeCatalogue::entries()) {
        // Works in both directions: a drawn theme without colours fails, and so does a "Windows"
        // entry that has some.
        QCOMPARE(entry.colours.has_value(), entry.name != QLatin1String("Windows"));
    }
}

void TestThemeCatalogue::seThemesShareTheirNamesakesColours_data()
{
    QTest::addColumn<QString>("se");
    QTest::addColumn<QString>("namesake");
    QTest::newRow("Impressive Dark") << "Windows11 Impressive Dark SE"
                                     << "Windows11 Impressive Dark";
    QTest::newRow("Impressive Light") << "Windows11 Impressive Light SE"
                                      << "Windows11 Impressive Light";
}

void TestThemeCatalogue::seThemesShareTheirNamesakesColours()
{
    QFETCH(QString, se);
    QFETCH(QString, namesake);
    // Two empty optionals compare equal, so without this line the next one would also pass for a
    // pair of themes that both lack colours.
    QVERIFY(entryNamed(se).colours.has_value());
    QVERIFY(entryNamed(se).colours == entryNamed(namesake).colours);
}

void TestThemeCatalogue::everyNameFindsItself_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qsizetype>("index");
    for (const char* locale : {"en_US", "de_DE", "tr_TR"}) {
        for (qsizetype index = 0; index < expectedNames.size(); ++index) {
            // The locale is part of the row's tag, for example "de_DE Windows11 MineShaft", since
            // each name occurs once per locale.
            QTest::addRow("%s %s", locale, qPrintable(expectedNames[index]))
                << QString::fromLatin1(locale) << expectedNames[index] << index;
        }
    }
}

void TestThemeCatalogue::everyNameFindsItself()
{
    // The first match wins, so a name that also matched an earlier entry would find that one instead.
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(qsizetype, index);
    QCOMPARE(ThemeCatalogue::find(name, QLocale(locale)), std::optional<qsizetype>(index));
}

void TestThemeCatalogue::find_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // empty: not found

    QTest::newRow("lower case") << "en_US"
                                << "windows11 polar dark"
                                << "Windows11 Polar Dark";
    QTest::newRow("upper case") << "en_US"
                                << "WINDOWS11 IMPRESSIVE LIGHT SE"
                                << "Windows11 Impressive Light SE";
    QTest::newRow("mixed case") << "de_DE"
                                << "wINDOWS11 mINEsHAFT"
                                << "Windows11 MineShaft";
    QTest::newRow("system theme") << "en_US"
                                  << "WINDOWS"
                                  << "Windows";
    // The namesake stands one place earlier, at index 1 against 2, so a search that accepted a
    // matching beginning would stop at the wrong theme.
    QTest::newRow("SE is not its namesake") << "en_US"
                                            << "windows11 impressive dark se"
                                            << "Windows11 Impressive Dark SE";
    QTest::newRow("empty") << "en_US"
                           << ""
                           << "";
    QTest::newRow("unknown") << "en_US"
                             << "Windows12 Neon"
                             << "";
    // Ten names begin with this text, but none consists of it alone.
    QTest::newRow("prefix only") << "en_US"
                                 << "Windows11"
                                 << "";
    QTest::newRow("longer than a name") << "en_US"
                                        << "Windows11 Polar Darker"
                                        << "";
    QTest::newRow("surrounding blanks are part of the name") << "en_US"
                                                             << " Windows "
                                                             << "";
    QTest::newRow("no separator folding") << "en_US"
                                          << "Windows11_Polar_Dark"
                                          << "";

    // Turkish casing pairs I with dotless ı and İ with i, as the desktop's own comparisons there do.
    QTest::newRow("Turkish, lower case without capital I") << "tr_TR"
                                                           << "windows11 polar dark"
                                                           << "Windows11 Polar Dark";
    QTest::newRow("Turkish, capital I is dotless") << "tr_TR"
                                                   << "WINDOWS11 POLAR DARK"
                                                   << "";
    QTest::newRow("Turkish, dotted capital İ is i") << "tr_TR"
                                                    << "WİNDOWS11 POLAR DARK"
                                                    << "Windows11 Polar Dark";
    QTest::newRow("English, dotted capital İ is not i") << "en_US"
                                                        << "WİNDOWS11 POLAR DARK"
                                                        << "";
}

void TestThemeCatalogue::find()
{
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(QString, found);
    // The locale is passed in explicitly, so the result does not hang on the settings of the
    // machine running the test.
    const std::optional<qsizetype> index = ThemeCatalogue::find(name, QLocale(locale));
    if (found.isEmpty()) {
        // value_or() keeps the message well defined when there is no index, where dereferencing
        // the optional would not be.
        QVERIFY2(!index.has_value(), qPrintable(QStringLiteral("found entry %1").arg(index.value_or(-1))));
    } else {
        // Has to come before the next line, which dereferences the index; a failed check leaves
        // the function here.
        QVERIFY(index.has_value());
        QCOMPARE(ThemeCatalogue::entries()[std::size_t(*index)].name, found);
    }
}

// Runs on a QCoreApplication, as nothing here creates a widget, so no display is needed.
QTEST_GUILESS_MAIN(TestThemeCatalogue)
#include "tst_themecatalogue.moc"
