#include "activity/NudgeRules.h"
#include "activity/Pause.h"
#include "app/Translations.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

using namespace quivvo;

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shipsEveryLanguage();
    void followsTheUserLanguages_data();
    void followsTheUserLanguages();
    void arabicLaysOutRightToLeft();
    void bringsQtsOwnButtons();
    void trayInTheLanguageStatusInEnglish_data();
    void trayInTheLanguageStatusInEnglish();
    void cleanup();
};

void TestTranslations::cleanup()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCoreApplication::processEvents();
}

void TestTranslations::shipsEveryLanguage()
{
    QStringList shipped = shippedLanguages();
    shipped.sort();
    QCOMPARE(shipped, QStringList({"ar", "de", "en_XA", "es", "fr", "it", "ja", "nl", "pl", "pt_BR", "zh_CN"}));
}

void TestTranslations::followsTheUserLanguages_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("themeCaption");

    // As QLocale::uiLanguages() gives them for LANG=de_DE.UTF-8 and so on.
    QTest::newRow("German") << QStringList{"de-DE", "de-Latn-DE", "de"} << "de" << QString::fromUtf8("Design:");
    QTest::newRow("Austrian German takes German")
        << QStringList{"de-AT", "de-Latn-AT", "de"} << "de" << QString::fromUtf8("Design:");
    QTest::newRow("Brazilian Portuguese")
        << QStringList{"pt-BR", "pt-Latn-BR", "pt"} << "pt_BR" << QString::fromUtf8("Tema:");
    QTest::newRow("Simplified Chinese") << QStringList{"zh-CN", "zh-Hans-CN", "zh"} << "zh_CN"
                                        << QString::fromUtf8("主题：");
    QTest::newRow("Chinese script first")
        << QStringList{"zh-Hans-CN", "zh-CN", "zh"} << "zh_CN" << QString::fromUtf8("主题：");
    QTest::newRow("Arabic") << QStringList{"ar-EG", "ar-Arab-EG", "ar"} << "ar" << QString::fromUtf8("السمة:");
    QTest::newRow("Japanese from underscores") << QStringList{"ja_JP"} << "ja" << QString::fromUtf8("テーマ:");
    QTest::newRow("unknown language stays English") << QStringList{"sw-KE", "sw-Latn-KE", "sw"} << ""
                                                    << "Theme :";
    QTest::newRow("an unknown one, then French")
        << QStringList{"sw-KE", "fr-CA", "fr"} << "fr" << QString::fromUtf8("Thème :");
    QTest::newRow("English before German") << QStringList{"en-GB", "en", "de-DE", "de"} << ""
                                           << "Theme :";
    QTest::newRow("pseudo-language") << QStringList{"en-XA", "en-Latn-US", "en-US", "en"} << "en_XA"
                                     << QString::fromUtf8("[Ţĥéɱé : ~~]");
    QTest::newRow("nothing asked") << QStringList{} << ""
                                   << "Theme :";
}

void TestTranslations::followsTheUserLanguages()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    QFETCH(QString, themeCaption);

    const QString chosen = chooseLanguage(uiLanguages, shippedLanguages());
    QCOMPARE(chosen, language);
    QCOMPARE(installTranslations(*qApp, chosen), !language.isEmpty());
    // The settings dialog's caption, as its layout asks for it.
    QCOMPARE(QCoreApplication::translate("TfSettings", "Theme :"), themeCaption);
}

void TestTranslations::arabicLaysOutRightToLeft()
{
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(installTranslations(*qApp, QStringLiteral("ar")));
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
}

void TestTranslations::bringsQtsOwnButtons()
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFileInfo::exists(qtFolder + QStringLiteral("/qtbase_de.qm"))) {
        QSKIP("Qt's own German translation is not installed (Debian: qt6-translations-l10n)");
    }
    QVERIFY(installTranslations(*qApp, QStringLiteral("de")));
    // A standard button's caption, translated by Qt's translation beside ours.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

void TestTranslations::trayInTheLanguageStatusInEnglish_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("tray");
    QTest::newRow("German") << "de" << QString::fromUtf8("pausiert bis zur Fortsetzung");
    QTest::newRow("Japanese") << "ja" << QString::fromUtf8("再開するまで一時停止中");
    QTest::newRow("Arabic") << "ar" << QString::fromUtf8("متوقف مؤقتًا حتى الاستئناف");
}

void TestTranslations::trayInTheLanguageStatusInEnglish()
{
    QFETCH(QString, language);
    QFETCH(QString, tray);
    QVERIFY(installTranslations(*qApp, language));
    const QDateTime now(QDate(2027, 1, 4), QTime(9, 0), QTimeZone::utc());
    Pause pause;
    pause.startUntilLifted();
    const RuleVerdict verdict = NudgeRules(QTimeZone::utc()).verdict(pause, now);
    QCOMPARE(verdict.shownReason, tray);
    // The log and --status --json read the same in every language.
    QCOMPARE(verdict.reason, QStringLiteral("paused until resumed"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
