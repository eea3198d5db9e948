#include "Translations.h"

#include "common/Logging.h"
#include "widgets/ToggleSwitch.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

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

/** How wide @p widget's caption wants to be and how wide it is; {0, 0} for a control without a one-line caption. */
std::pair<int, int> captionRoom(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) {
            return {0, 0};
        }
        const int indent = label->indent() > 0 ? label->indent() : 0;
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + indent;
        return {needed, label->contentsRect().width()};
    }
    if (const auto* toggle = qobject_cast<const ToggleSwitch*>(&widget)) {
        return {toggle->fittingWidth(), toggle->width()};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        if (button->text().isEmpty()) {
            return {0, 0};
        }
        // The text and the frame's margins; a push button's size hint also holds a minimum width of the style's.
        const QString shown = QString(button->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return {button->fontMetrics().horizontalAdvance(shown) + 2 * margin, button->width()};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        if (button->text().isEmpty()) {
            return {0, 0};
        }
        return {button->sizeHint().width(), button->width()};
    }
    return {0, 0};
}

void reportCutOffIn(QWidget& window)
{
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        if (!control->isVisibleTo(&window)) {
            continue;
        }
        const auto [needed, has] = captionRoom(*control);
        if (needed > has) {
            qCDebug(lcApp).noquote() << QStringLiteral("caption cut off: %1/%2 \"%3\" needs %4 px, has %5")
                                            .arg(window.objectName(), control->objectName(),
                                                 control->property("text").toString())
                                            .arg(needed)
                                            .arg(has);
        }
    }
    qCDebug(lcApp).noquote() << "captions measured:" << window.objectName();
}

class CutOffCaptionReport final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            // After the window has taken its size and its captions have been fitted.
            QTimer::singleShot(0, this, [window = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
                if (window) {
                    reportCutOffIn(*window);
                }
            });
        }
        return false;
    }
};

} // namespace

void reportCutOffCaptions(QCoreApplication& app)
{
    if (lcApp().isDebugEnabled()) {
        app.installEventFilter(new CutOffCaptionReport(&app));
    }
}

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
        if (const QString whole = shippedAs({QString(uiLanguage).replace(QLatin1Char('-'), QLatin1Char('_'))}, shipped);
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
