#pragma once

#include <optional>
#include <QColor>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

namespace quivvo {

/** The surfaces a theme colours itself; everything else in its palette is derived from these. */
struct ThemeColours {
    QColor window;        ///< window and panel background
    QColor button;        ///< button face
    QColor base;          ///< edit field background
    QColor text;          ///< text on all of the above
    QColor selection;     ///< selection background
    QColor selectionText; ///< text on the selection

    bool operator==(const ThemeColours&) const = default;
};

/** One theme: its name as listed and stored, and its colours (none for the desktop's own look). */
struct ThemeEntry {
    QString name;
    std::optional<ThemeColours> colours;
};

/**
 * The eleven themes in the order the settings dialog lists them. Entry 0 is "Windows", the desktop's own look,
 * which is active until another theme is applied and is the stored default.
 */
class ThemeCatalogue final {
public:
    ThemeCatalogue() = delete;

    /** The index of "Windows". */
    static constexpr qsizetype nativeIndex = 0;

    /** Every theme, in catalogue order. */
    static const std::vector<ThemeEntry>& entries();

    /** Every theme name, in catalogue order. */
    static QStringList names();

    /**
     * The index of the first theme whose name equals @p name once both are lower-cased by @p locale's rules,
     * or nothing. The user's locale decides, as it does for every other case-blind comparison on the desktop.
     */
    static std::optional<qsizetype> find(const QString& name, const QLocale& locale = QLocale::system());
};

} // namespace quivvo
