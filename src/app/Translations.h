#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace quivvo {

/** The languages this program has a translation for, as their file names end: "de", "pt_BR", "zh_CN", ... */
QStringList shippedLanguages();

/**
 * The translation for a user whose languages are @p uiLanguages, most wanted first (QLocale::uiLanguages(),
 * "de-DE" or "de_DE"): the first of them that @p shipped has, whole or without its region or script ("de-AT"
 * takes "de"). English, asked for before any shipped language, wins: the texts are written in it. Empty for
 * English.
 */
QString chooseLanguage(const QStringList& uiLanguages, const QStringList& shipped);

/**
 * Installs the translation of @p language (chooseLanguage()) into @p app, and Qt's own for the same language
 * (its standard buttons) where the system has it. Before the first window is made, so that every text is
 * created translated. Returns whether ours was loaded.
 */
bool installTranslations(QCoreApplication& app, const QString& language);

/**
 * With the debug messages of quivvo.app on, reports every caption that its control cuts off, once each window is
 * shown: "caption cut off: TfSettings/Label1 \"...\" needs 120 px, has 80". How a translation is checked for
 * room on a real desktop.
 */
void reportCutOffCaptions(QCoreApplication& app);

} // namespace quivvo
