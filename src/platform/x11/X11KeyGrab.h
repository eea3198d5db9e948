#pragma once

#include "../EventSource.h"
#include "../GlobalShortcut.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;

namespace quivvo::platform {

/**
 * The X11 keysym for a key in Qt's portable key text ("P" is XK_p, "PgUp" XK_Prior, "," XK_comma); empty for a name
 * that names no key.
 */
std::optional<std::uint32_t> x11KeysymForKey(std::string_view key);

/** The combination as Qt's portable text writes it: "Ctrl+Alt+Shift+Meta+P". */
std::string keyCombinationText(const KeyCombination& keys);

/**
 * A passive grab of the keys on the root window, over an XCB connection of its own whose descriptor the program's
 * event loop watches (eventSource()). The keys are grabbed with every state of the lock keys (Caps Lock, Num Lock and
 * Scroll Lock where the keyboard maps it to a modifier) as well, so that a lock that happens to be on does not turn
 * the shortcut off. A key held down calls the pressed callback once, not once per repeat.
 */
class X11KeyGrab final : public GlobalShortcut {
public:
    /** Connects to @p displayName (as DISPLAY spells it; empty for DISPLAY itself); null when no X server answers
     * there. */
    static std::unique_ptr<X11KeyGrab> open(const std::string& displayName);
    ~X11KeyGrab() override;
    X11KeyGrab(const X11KeyGrab&) = delete;
    X11KeyGrab& operator=(const X11KeyGrab&) = delete;

    ShortcutBinding bind(const KeyCombination& keys) override;
    void release() override;
    std::string mechanism() const override;

    /** The connection's events, for the program's event loop; it may outlive the grab and then hands nothing on. */
    std::shared_ptr<EventSource> eventSource() const;

private:
    class Events;
    /** One passive grab: a key code with one set of modifiers. */
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
        bool operator==(const Grab&) const = default;
    };

    explicit X11KeyGrab(std::shared_ptr<Events> events);
    xcb_connection_t* connection() const;
    /** The grabs @p keys needs on the keyboard as it is mapped now; empty with @p why when it has no such key. */
    std::vector<Grab> grabsFor(const KeyCombination& keys, std::string& why) const;
    bool isGrabbed(std::uint8_t keycode) const;
    void handle(std::uint8_t type, const void* event);
    void keyboardMappingChanged();
    void takeQueuedEvents();

    std::shared_ptr<Events> m_events;
    std::uint32_t m_root = 0;
    std::optional<KeyCombination> m_keys;
    std::vector<Grab> m_grabs;
    bool m_down = false;
    std::uint8_t m_releasedKey = 0;
    std::uint32_t m_releasedAt = 0;
    bool m_lostReported = false;
};

} // namespace quivvo::platform
