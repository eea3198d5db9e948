// The Windows faces the layouts name, and what the desktop gives in their place.

#include "common/DesignFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>

using namespace quivvo;

// Checks designFont both ways: a face missing from the desktop is replaced by a system family of
// fitting weight, and an installed one comes back unchanged. Which branch a machine can test
// depends on its installed fonts, so substitution rows are skipped where the face exists.
class TestDesignFont : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void substitutes_data();
    void substitutes();
    void aFaceTheDesktopHasIsKept();
};

void TestDesignFont::substitutes_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    // The expected families are asked from the running desktop, so the rows hold on systems with
    // different defaults.
    const QString general = QGuiApplication::font().family();
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QTest::newRow("Segoe UI") << "Segoe UI" << general << int(QFont::Normal);
    QTest::newRow("Segoe UI Light: lighter") << "Segoe UI Light" << general << int(QFont::Light);
    QTest::newRow("Consolas: fixed pitch") << "Consolas" << fixed << int(QFont::Normal);
}

void TestDesignFont::substitutes()
{
    QFETCH(QString, requested);
    QFETCH(QString, family);
    QFETCH(int, weight);
    if (QFontDatabase::hasFamily(requested)) {
        QSKIP("this desktop has the face itself");
    }
    QFont font(requested);
    font.setPixelSize(17);
    const QFont given = designFont(font);
    QCOMPARE(given.family(), family);
    QCOMPARE(int(given.weight()), weight);
    QCOMPARE(given.pixelSize(), 17); // everything else is kept
}

void TestDesignFont::aFaceTheDesktopHasIsKept()
{
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    QFont font(families.first());
    // Bold makes the font differ from a default one, so a lost weight would show in the
    // comparison.
    font.setBold(true);
    QCOMPARE(designFont(font), font);
}

QTEST_MAIN(TestDesignFont)
#include "tst_designfont.moc"
