#pragma once

#include <functional>
#include <QMetaObject>
#include <QString>

class QObject;

namespace quivvo {

/**
 * The global shortcut that pauses and resumes, as the rules page sets it. The shortcut itself is held by the main
 * window's ToggleShortcut, a layer above the dialogs: this is the part of it the page talks to.
 */
class ShortcutSetting {
public:
    virtual ~ShortcutSetting() = default;

    /** Whether this session can have a global shortcut at all. */
    virtual bool available() const = 0;
    /** Holds @p keys (Qt's portable text, "Ctrl+Alt+P") while @p enabled, lets them go otherwise. */
    virtual void apply(bool enabled, const QString& keys) = 0;
    /** Why the shortcut does not work, in the user's language; empty while it works or is off. */
    virtual QString problem() const = 0;
    /**
     * Calls @p changed whenever problem() changes, perhaps long after apply() where the desktop answers later,
     * for as long as @p context lives.
     */
    virtual QMetaObject::Connection onProblemChanged(QObject* context, std::function<void()> changed) = 0;

protected:
    ShortcutSetting() = default;
    ShortcutSetting(const ShortcutSetting&) = default;
    ShortcutSetting& operator=(const ShortcutSetting&) = default;
};

} // namespace quivvo
