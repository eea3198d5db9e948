#pragma once

#include "settings_dialog/ShortcutSetting.h"

#include <QObject>
#include <QString>

namespace quivvo::platform {
class GlobalShortcut;
struct ShortcutBinding;
} // namespace quivvo::platform

namespace quivvo {

/**
 * The global shortcut that pauses and resumes: the keys the user set, held through whatever the platform offers
 * (an X11 key grab, RegisterHotKey, the GlobalShortcuts portal), and what went wrong with them, for the rules page.
 */
class ToggleShortcut final : public QObject, public ShortcutSetting {
    Q_OBJECT
public:
    /** @param shortcut the platform's; null where the session offers none (the rules page then says why). */
    explicit ToggleShortcut(platform::GlobalShortcut* shortcut, QObject* parent = nullptr);
    ~ToggleShortcut() override;

    /** Whether this session can have a global shortcut at all. */
    bool available() const override { return m_shortcut != nullptr; }
    /**
     * Holds @p keys (Qt's portable text, "Ctrl+Alt+P") while @p enabled, lets them go otherwise; the outcome is in
     * problem() at once, or later through problemChanged() where the desktop answers later.
     */
    void apply(bool enabled, const QString& keys) override;
    /** The keys held now, in Qt's portable text; empty while none are. */
    QString heldKeys() const { return m_held; }
    /**
     * Why the shortcut does not work, in the user's language, for the rules page: the keys are taken by another
     * program, the system has no such key, the desktop refused, or the session offers no global shortcut at all (then
     * where to bind "quivvoPad --toggle" instead). Empty while it works, while it waits for the desktop's answer,
     * and while it is off in a session that can have one.
     */
    QString problem() const override { return m_problem; }
    QMetaObject::Connection onProblemChanged(QObject* context, std::function<void()> changed) override
    {
        return connect(this, &ToggleShortcut::problemChanged, context, std::move(changed));
    }

Q_SIGNALS:
    /** The keys were pressed, wherever the focus was. */
    void pressed();
    /** problem() changed. */
    void problemChanged(const QString& problem);

private:
    void follow(const platform::ShortcutBinding& binding);
    void setProblem(const QString& problem);

    platform::GlobalShortcut* m_shortcut;
    /** The keys last asked for while switched on; empty while off. */
    QString m_asked;
    QString m_held;
    QString m_problem;
};

} // namespace quivvo
