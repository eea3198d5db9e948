#include "Translations.h"

#include "common/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace quivvo {

namespace {

const QString resourceFolder = QStringLiteral(":/i18n");
const QString ourName = QStringLiteral("quivvoPad_");

// Qt turns its layouts right-to-left when the installed translation says so; ours says it even where Qt's own
// translation for the language is missing.
[[maybe_unused]] const struct {
    const char* source;
    const char* comment;
} layoutDirection =
    QT_TRANSLATE_NOOP3("QGuiApplication", "QT_LAYOUT_DIRECTION",
                       "Translate this string to the string 'LTR' in left-to-right languages or to 'RTL' in "
                       "right-to-left languages (such as Hebrew and Arabic) to get proper widget layout.");

/** "zh-Hans-CN" as "zh_Hans_CN", then shorter: "zh_Hans", "zh". */
QStringList candidates(const QString& uiLanguage)
{
    QStringList parts = QString(uiLanguage).replace(QLatin1Char('-'), QLatin1Char('_')).split(QLatin1Char('_'));
    QStringList names;
    while (!parts.isEmpty() && !parts.first().isEmpty()) {
        names << parts.join(QLatin1Char('_'));
        parts.removeLast();
    }
    return names;
}

/** The one of @p names that @p shipped holds, comparing without regard to case ("zh_cn" is "zh_CN"). */
QString shippedAs(const QStringList& names, const QStringList& shipped)
{
    for (const QString& name : names) {
        for (const QString& language : shipped) {
            if (language.compare(name, Qt::CaseInsensitive) == 0) {
                return language;
            }
        }
    }
    return {};
}

bool isPlainEnglish(const QString& uiLanguage)
{
    const QStringList names = candidates(uiLanguage);
    return !names.isEmpty() && names.last().compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList shippedLanguages()
{
    QStringList languages;
    const QStringList files = QDir(resourceFolder).entryList({ourName + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString& file : files) {
        languages << file.mid(ourName.size()).chopped(3);
    }
    return languages;
}

QString chooseLanguage(const QStringList& uiLanguages, const QStringList& shipped)
{
    for (const QString& uiLanguage : uiLanguages) {
        // A pseudo-language such as en_XA is shipped under its full name; English of any other region is the
        // untranslated text.
        if (const QString whole = shippedAs({QString(uiLanguage).replace(QLatin1Char('-'), QLatin1Char('_'))},
                                            shipped);
            !whole.isEmpty()) {
            return whole;
        }
        if (isPlainEnglish(uiLanguage)) {
            return {};
        }
        if (const QString found = shippedAs(candidates(uiLanguage), shipped); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

bool installTranslations(QCoreApplication& app, const QString& language)
{
    if (language.isEmpty()) {
        return false;
    }
    auto* ours = new QTranslator(&app);
    if (!ours->load(ourName + language, resourceFolder)) {
        qCWarning(lcApp).noquote() << "the translation" << language << "could not be loaded; the texts stay English";
        delete ours;
        return false;
    }
    // Qt's standard buttons and dialogs: Debian ships them apart (qt6-translations-l10n), Windows builds may
    // not have them at all, and either way the program's own texts are translated.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : candidates(language)) {
        auto* qt = new QTranslator(&app);
        if (qt->load(QStringLiteral("qtbase_") + name, qtFolder)) {
            QCoreApplication::installTranslator(qt);
            break;
        }
        delete qt;
    }
    // Installed last, so that it is asked first: our words for a text Qt also has win.
    QCoreApplication::installTranslator(ours);
    qCDebug(lcApp).noquote() << "language:" << language;
    return true;
}

} // namespace quivvo
