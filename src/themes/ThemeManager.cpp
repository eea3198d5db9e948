#include "ThemeManager.h"

#include "common/DefaultErrorHandler.h"
#include "common/FocusFrame.h"
#include "common/QuivvoError.h"
#include "ThemeCatalogue.h"
#include "ThemePalette.h"

#include <optional>
#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>
#include <stdexcept>
#include <vector>

namespace quivvo {

namespace {

QApplication& requireApplication()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        throw std::logic_error("themes can only be applied while a QApplication exists");
    }
    return *application;
}

QString notFoundMessage(const QString& name)
{
    return QStringLiteral("Style '%1' not found").arg(name);
}

void showNotFoundBox(const QString& name)
{
    requireApplication();
    QMessageBox box(QMessageBox::Critical, applicationTitle(),
                    QCoreApplication::translate("ThemeManager", "Style '%1' not found").arg(name),
                    QMessageBox::NoButton);
    // A button of our own rather than QMessageBox::Close, whose caption the desktop's theme may reword.
    QPushButton* close = box.addButton(QCoreApplication::translate("ThemeManager", "Close"), QMessageBox::RejectRole);
    box.setDefaultButton(close);
    box.setEscapeButton(close);
    KeyboardFocusFrame::addToButtonsOf(&box);
    box.exec();
}

} // namespace

struct ThemeManager::Private {
    /** The desktop's own look, recorded before the first theme replaces it. */
    struct NativeLook {
        QPointer<QStyle> style;
        QPalette palette;        ///< as the application had it, resolve mask included
        QPalette widgetPalette;  ///< the same colours with every role set, for widgets that keep this look
        QPalette toolTipPalette; ///< tool tips keep a palette of their own when the desktop supplies one
    };

    qsizetype active = ThemeCatalogue::nativeIndex;

    // Keeps the styles we reuse: QApplication::setStyle() adopts a style and deletes it at the next switch.
    // As a child of the application it goes when the application goes, after the application has deleted
    // its current style itself.
    QPointer<QObject> styleKeeper;
    std::optional<NativeLook> native;
    QPointer<QStyle> themedStyle;
    std::vector<std::optional<QPalette>> palettes =
        std::vector<std::optional<QPalette>>(ThemeCatalogue::entries().size());

    std::function<void(Work, qsizetype)> observeWork;

    void tell(Work work, qsizetype index = -1) const
    {
        if (observeWork) {
            observeWork(work, index);
        }
    }

    const NativeLook& nativeLook();
    static QStyle* desktopStyle(const NativeLook& look);
    QStyle* styleForThemes();
    const QPalette& paletteOf(qsizetype index);
    void activate(qsizetype index);
    void setApplicationStyle(QStyle* style);
};

const ThemeManager::Private::NativeLook& ThemeManager::Private::nativeLook()
{
    if (native) {
        return *native;
    }
    // Every theme change goes through activate(), which calls this before its first change, so what the
    // application shows now is still the desktop's own look.
    QApplication& application = requireApplication();
    styleKeeper = new QObject(&application);
    NativeLook look;
    look.style = QApplication::style();
    look.style->setParent(styleKeeper);
    look.palette = QApplication::palette();
    look.widgetPalette = withEveryRoleSet(look.palette);
    look.toolTipPalette = QToolTip::palette();
    native = look;
    tell(Work::NativeLookRecorded);
    return *native;
}

QStyle* ThemeManager::Private::desktopStyle(const NativeLook& look)
{
    if (look.style.isNull()) {
        // Kept until the application ends; gone earlier only if other code took it over and deleted it.
        throw std::logic_error("the desktop's own style was deleted behind the theme manager's back");
    }
    return look.style;
}

QStyle* ThemeManager::Private::styleForThemes()
{
    if (themedStyle.isNull()) {
        // One style for all ten keeps their controls shaped alike; Fusion draws everything from the palette.
        QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style == nullptr) {
            throw std::logic_error("the Fusion style is missing from this Qt build");
        }
        style->setParent(styleKeeper);
        themedStyle = style;
        tell(Work::ThemedStyleBuilt);
    }
    return themedStyle;
}

const QPalette& ThemeManager::Private::paletteOf(qsizetype index)
{
    std::optional<QPalette>& cached = palettes[std::size_t(index)];
    if (!cached) {
        cached = buildThemePalette(*ThemeCatalogue::entries()[std::size_t(index)].colours);
        tell(Work::PaletteBuilt, index);
    }
    return *cached;
}

void ThemeManager::Private::setApplicationStyle(QStyle* style)
{
    QApplication::setStyle(style);
    style->setParent(styleKeeper);
}

void ThemeManager::Private::activate(qsizetype index)
{
    if (index == active) {
        return;
    }
    const NativeLook& look = nativeLook();
    if (index == ThemeCatalogue::nativeIndex) {
        // Style first: a palette without roles of its own (the usual case) fills them in from the current
        // style, which must already be the desktop's own.
        setApplicationStyle(desktopStyle(look));
        QApplication::setPalette(look.palette);
        QToolTip::setPalette(look.toolTipPalette);
    } else {
        QStyle* style = styleForThemes();
        const QPalette& palette = paletteOf(index);
        // Palette first: the style switch then finds nothing left to change in it, so open windows repaint
        // once in the new theme rather than first in the style's own standard colours.
        QApplication::setPalette(palette);
        QToolTip::setPalette(palette);
        setApplicationStyle(style);
    }
    active = index;
    // Qt hands a new application palette to open windows through posted events. Delivering them now means
    // every open widget holds the new colours when this returns, so code that reads colours right after a
    // theme change sees the new ones; the repaints they request follow at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

ThemeManager::ThemeManager() : d(std::make_unique<Private>()) {}

ThemeManager::~ThemeManager() = default;

ThemeManager& ThemeManager::instance()
{
    static ThemeManager manager;
    return manager;
}

bool ThemeManager::TrySetStyle(const QString& name, bool showErrorDialog)
{
    const std::optional<qsizetype> index = ThemeCatalogue::find(name);
    if (!index) {
        if (showErrorDialog) {
            showNotFoundBox(name);
        }
        return false;
    }
    d->activate(*index);
    return true;
}

void ThemeManager::SetStyle(const QString& name)
{
    const std::optional<qsizetype> index = ThemeCatalogue::find(name);
    if (!index) {
        throw QuivvoError(notFoundMessage(name));
    }
    d->activate(*index);
}

QStringList ThemeManager::StyleNames() const
{
    return ThemeCatalogue::names();
}

QString ThemeManager::ActiveStyleName() const
{
    return ThemeCatalogue::entries()[std::size_t(d->active)].name;
}

void keepNativeLook(QWidget* widget)
{
    if (widget == nullptr) {
        throw std::invalid_argument("keepNativeLook() needs a widget");
    }
    const auto& look = ThemeManager::instance().d->nativeLook();
    // A palette with every role set is one the application palette can no longer override; children inherit
    // it, but not a style, so that goes to each of them.
    widget->setPalette(look.widgetPalette);
    QStyle* style = ThemeManager::Private::desktopStyle(look);
    widget->setStyle(style);
    const QList<QWidget*> children = widget->findChildren<QWidget*>();
    for (QWidget* child : children) {
        child->setStyle(style);
    }
}

void ThemeManager::setWorkObserver(std::function<void(Work work, qsizetype catalogueIndex)> observer)
{
    d->observeWork = std::move(observer);
}

} // namespace quivvo
