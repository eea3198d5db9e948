// Theme names are matched with the casing rules of the user's locale, here Turkish.

#include "themes/ThemeManager.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

using namespace quivvo;

class TestThemeManagerLocale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void lookupFollowsTheUsersLocale_data();
    void lookupFollowsTheUsersLocale();
};

void TestThemeManagerLocale::initTestCase()
{
    QCOMPARE(QLocale::system().language(), QLocale::Turkish);
}

void TestThemeManagerLocale::lookupFollowsTheUsersLocale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("active"); // empty: not found

    QTest::newRow("as listed") << "Windows11 Impressive Dark"
                               << "Windows11 Impressive Dark";
    QTest::newRow("lower case, no capital I involved") << "windows11 modern dark"
                                                       << "Windows11 Modern Dark";
    // In Turkish "I" lower-cases to a dotless "ı", so it does not stand for the "i" of "Windows".
    QTest::newRow("capital I is not i") << "WINDOWS11 MODERN DARK"
                                        << "";
    QTest::newRow("dotted capital İ is i") << "WİNDOWS11 MODERN DARK"
                                           << "Windows11 Modern Dark";
}

void TestThemeManagerLocale::lookupFollowsTheUsersLocale()
{
    QFETCH(QString, name);
    QFETCH(QString, active);
    ThemeManager& themes = ThemeManager::instance();
    themes.SetStyle(QStringLiteral("Windows"));

    QCOMPARE(themes.TrySetStyle(name, false), !active.isEmpty());
    QCOMPARE(themes.ActiveStyleName(), active.isEmpty() ? QStringLiteral("Windows") : active);
}

int main(int argc, char** argv)
{
    // Qt takes the user's locale from the environment the first time it is asked for it.
    qputenv("LC_ALL", "tr_TR.UTF-8");
    QApplication application(argc, argv);
    TestThemeManagerLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_thememanagerlocale.moc"
