#pragma once

#include <functional>
#include <string>

namespace quivvo::platform {

/** A key with its modifiers, as the user set it. */
struct KeyCombination {
    bool control = false;
    bool alt = false;
    bool shift = false;
    bool meta = false; ///< the Windows or Super key
    /**
     * The key alone, in Qt's portable key text: "A" to "Z", "0" to "9", "F1" to "F35", "Space", "Pause", "Print",
     * "Home", "End", "PgUp", "PgDown", "Ins", "Del", "Left", "Up", "Right", "Down", "Tab", "Backspace", "Return",
     * "Esc", "ScrollLock", and the punctuation keys by their character.
     */
    std::string key;

    bool operator==(const KeyCombination&) const = default;
};

/** The outcome of asking for a shortcut. */
struct ShortcutBinding {
    enum class State {
        Bound,      ///< pressing the keys anywhere calls the pressed callback
        Pending,    ///< the desktop answers later, through the binding callback (the portal asks the user)
        Taken,      ///< another program holds these keys
        UnknownKey, ///< this system has no such key
        Refused,    ///< the desktop said no, or the service failed; detail says what it said
    };
    State state = State::Refused;
    /** What happened, in English for the log; for Refused the desktop's own words where it gave some. */
    std::string detail;
};

/**
 * A key combination that reaches the program wherever the focus is: a passive grab on the X11 root window,
 * RegisterHotKey on Windows, the GlobalShortcuts portal on a Wayland desktop that offers it. Exists only where one
 * of those is there; where not, the program says so and points to the desktop's own shortcut settings.
 */
class GlobalShortcut {
public:
    virtual ~GlobalShortcut() = default;

    /** Asks for @p keys in place of whatever was held before. */
    virtual ShortcutBinding bind(const KeyCombination& keys) = 0;
    /** Lets the keys go; also done when the object goes. */
    virtual void release() = 0;
    /** How the keys are had, for the log, e.g. "a key grab on the X11 root window". */
    virtual std::string mechanism() const = 0;

    /** Called, on the program's own thread, each time the keys are pressed. */
    void setPressedCallback(std::function<void()> callback) { m_pressed = std::move(callback); }
    /** Called, on the program's own thread, when a Pending binding is answered (or a binding is later lost). */
    void setBindingCallback(std::function<void(const ShortcutBinding&)> callback) { m_binding = std::move(callback); }

protected:
    void notifyPressed()
    {
        if (m_pressed) {
            m_pressed();
        }
    }
    void notifyBinding(const ShortcutBinding& binding)
    {
        if (m_binding) {
            m_binding(binding);
        }
    }

private:
    std::function<void()> m_pressed;
    std::function<void(const ShortcutBinding&)> m_binding;
};

} // namespace quivvo::platform
