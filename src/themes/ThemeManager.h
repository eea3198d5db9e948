#pragma once

#include <QString>
#include <QStringList>

#include <memory>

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

    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;
    ~ThemeManager();

private:
    ThemeManager();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quivvo
