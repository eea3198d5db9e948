#pragma once

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

class QWidget;

namespace quivvo {

/**
 * The process-wide theme: "Windows" (the desktop's own look) or one of ten themes drawn from their main
 * colours. Applying a theme repaints every open window at once and every window created later.
 */
class ThemeManager final {
public:
    static ThemeManager& instance();

    /**
     * Makes the named theme active (names compare without regard to case, in the user's locale). Returns
     * true when found, also when it was already active. On a miss shows the "Style '%s' not found" error box
     * with a single "Close" button when asked to, then returns false; the active theme stays.
     */
    bool TrySetStyle(const QString& name, bool showErrorDialog);

    /** As TrySetStyle, but a miss throws QuivvoError("Style '<name>' not found") and shows nothing. */
    void SetStyle(const QString& name);

    /** Every theme name: "Windows" first, then the others. */
    QStringList StyleNames() const;

    /** The name of the active theme, as the catalogue spells it. */
    QString ActiveStyleName() const;

    /** The costly steps of a theme change, each taken at most once per run and theme. */
    enum class Work {
        NativeLookRecorded, ///< the desktop's own look, kept before the first theme replaces it
        ThemedStyleBuilt,   ///< the one style all ten drawn themes share
        PaletteBuilt,       ///< a drawn theme's palette; the index is the theme's place in the catalogue
    };
    /** Hears of every such step as it is taken (-1 as the index where no theme is meant); none by default. */
    void setWorkObserver(std::function<void(Work work, qsizetype catalogueIndex)> observer);

    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;
    ~ThemeManager();

private:
    ThemeManager();
    struct Private;
    std::unique_ptr<Private> d;

    friend void keepNativeLook(QWidget* widget);
};

/**
 * Gives @p widget and the child widgets it has now the desktop's own look ("Windows": its style and palette as
 * they were before any theme was applied), which they keep whatever theme is active now or later. For
 * controls that must look native under every theme, such as a native push button; call it once the widget's
 * children exist (after setupUi), since a style set on a widget does not reach children added afterwards.
 * Throws std::invalid_argument for a null widget.
 */
void keepNativeLook(QWidget* widget);

} // namespace quivvo
