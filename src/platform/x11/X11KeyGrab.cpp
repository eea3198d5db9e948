#include "X11KeyGrab.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace quivvo::platform {

namespace {

constexpr std::uint8_t badAccess = 10;

struct NamedKey {
    std::string_view name;
    std::uint32_t keysym;
};

constexpr std::array namedKeys{
    NamedKey{"Space", XK_space},
    NamedKey{"Pause", XK_Pause},
    NamedKey{"Print", XK_Print},
    NamedKey{"Home", XK_Home},
    NamedKey{"End", XK_End},
    NamedKey{"PgUp", XK_Prior},
    NamedKey{"PgDown", XK_Next},
    NamedKey{"Ins", XK_Insert},
    NamedKey{"Del", XK_Delete},
    NamedKey{"Left", XK_Left},
    NamedKey{"Up", XK_Up},
    NamedKey{"Right", XK_Right},
    NamedKey{"Down", XK_Down},
    NamedKey{"Tab", XK_Tab},
    NamedKey{"Backspace", XK_BackSpace},
    NamedKey{"Return", XK_Return},
    NamedKey{"Enter", XK_KP_Enter},
    NamedKey{"Esc", XK_Escape},
    NamedKey{"ScrollLock", XK_Scroll_Lock},
};

/** The one code point @p text is in UTF-8; empty if it is more or less than one, or not UTF-8. */
std::optional<std::uint32_t> singleCodePoint(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) {
        length = 1;
        point = lead;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
        point = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        point = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() != length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) {
            return std::nullopt;
        }
        point = (point << 6) | (next & 0x3f);
    }
    return point;
}

template <typename T> struct Freed {
    T* pointer = nullptr;
    ~Freed() { std::free(pointer); }
    Freed() = default;
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
};

/** The keyboard as the server maps it now: which key codes give which keysyms, and which modifiers they set. */
struct KeyboardMap {
    std::uint8_t firstKeycode = 0;
    int keysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
    int keycodesPerModifier = 0;
    std::vector<xcb_keycode_t> modifierKeycodes;

    static std::optional<KeyboardMap> read(xcb_connection_t* connection)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        KeyboardMap map;
        map.firstKeycode = setup->min_keycode;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        const auto keyboardCookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, count);
        const auto modifierCookie = xcb_get_modifier_mapping(connection);
        Freed<xcb_get_keyboard_mapping_reply_t> keyboard;
        keyboard.pointer = xcb_get_keyboard_mapping_reply(connection, keyboardCookie, nullptr);
        Freed<xcb_get_modifier_mapping_reply_t> modifiers;
        modifiers.pointer = xcb_get_modifier_mapping_reply(connection, modifierCookie, nullptr);
        if (keyboard.pointer == nullptr || modifiers.pointer == nullptr) {
            return std::nullopt;
        }
        map.keysymsPerKeycode = keyboard.pointer->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.pointer);
        map.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(keyboard.pointer));
        map.keycodesPerModifier = modifiers.pointer->keycodes_per_modifier;
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(modifiers.pointer);
        map.modifierKeycodes.assign(keycodes, keycodes + xcb_get_modifier_mapping_keycodes_length(modifiers.pointer));
        return map;
    }

    /** Every key code that gives @p keysym at any level. */
    std::vector<std::uint8_t> keycodesFor(xcb_keysym_t keysym) const
    {
        std::vector<std::uint8_t> found;
        if (keysymsPerKeycode <= 0) {
            return found;
        }
        const std::size_t perKey = static_cast<std::size_t>(keysymsPerKeycode);
        for (std::size_t i = 0; i < keysyms.size(); ++i) {
            const auto keycode = static_cast<std::uint8_t>(firstKeycode + i / perKey);
            if (keysyms[i] == keysym && std::find(found.begin(), found.end(), keycode) == found.end()) {
                found.push_back(keycode);
            }
        }
        return found;
    }

    /** Whether @p keycode gives @p keysym only with Shift ("!" on a US keyboard's "1"). */
    bool onlyShifted(std::uint8_t keycode, xcb_keysym_t keysym) const
    {
        const std::size_t perKey = static_cast<std::size_t>(keysymsPerKeycode);
        const std::size_t first = static_cast<std::size_t>(keycode - firstKeycode) * perKey;
        if (perKey < 2 || first + 1 >= keysyms.size()) {
            return false;
        }
        return keysyms[first] != keysym && keysyms[first + 1] == keysym;
    }

    /** The modifier bit that a key giving @p keysym sets; 0 when no modifier holds such a key. */
    std::uint16_t modifierOf(xcb_keysym_t keysym) const
    {
        const auto keycodes = keycodesFor(keysym);
        for (std::size_t i = 0; i < modifierKeycodes.size(); ++i) {
            if (modifierKeycodes[i] != 0 &&
                std::find(keycodes.begin(), keycodes.end(), modifierKeycodes[i]) != keycodes.end()) {
                return static_cast<std::uint16_t>(1U << (i / static_cast<std::size_t>(keycodesPerModifier)));
            }
        }
        return 0;
    }
};

} // namespace

std::optional<std::uint32_t> x11KeysymForKey(std::string_view key)
{
    for (const NamedKey& named : namedKeys) {
        if (named.name == key) {
            return named.keysym;
        }
    }
    if (key.size() >= 2 && key[0] == 'F' && key.size() <= 3 &&
        std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; }) && key[1] != '0') {
        const int number = std::atoi(std::string(key.substr(1)).c_str());
        if (number >= 1 && number <= 35) {
            return static_cast<std::uint32_t>(XK_F1 + number - 1);
        }
        return std::nullopt;
    }
    const auto point = singleCodePoint(key);
    if (!point || *point < 0x21 || *point == 0x7f || (*point >= 0x80 && *point < 0xa1)) {
        // Spaces and control characters have names of their own.
        return std::nullopt;
    }
    std::uint32_t character = *point;
    // The unshifted keysym is the one in the keyboard map's first column: a letter key gives its small letter.
    if (character >= 'A' && character <= 'Z') {
        character += 'a' - 'A';
    } else if (character >= 0xc0 && character <= 0xde && character != 0xd7) {
        character += 0x20;
    }
    // Latin-1 keysyms are the characters themselves; every other character has its Unicode keysym.
    return character < 0x100 ? character : 0x01000000U | character;
}

std::string keyCombinationText(const KeyCombination& keys)
{
    std::string text;
    if (keys.control) {
        text += "Ctrl+";
    }
    if (keys.alt) {
        text += "Alt+";
    }
    if (keys.shift) {
        text += "Shift+";
    }
    if (keys.meta) {
        text += "Meta+";
    }
    return text + keys.key;
}

/** The connection, and the way back to the grab while it lives. */
class X11KeyGrab::Events final : public EventSource {
public:
    explicit Events(xcb_connection_t* connection) : m_connection(connection) {}
    ~Events() override { xcb_disconnect(m_connection); }
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    void setOwner(X11KeyGrab* owner) { m_owner = owner; }

    int descriptor() const override { return xcb_get_file_descriptor(m_connection); }

    void dispatch() override
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if (m_owner != nullptr) {
                m_owner->handle(static_cast<std::uint8_t>(event->response_type & 0x7f), event);
            }
            std::free(event);
        }
        if (m_owner != nullptr && xcb_connection_has_error(m_connection) != 0 && !m_owner->m_lostReported) {
            m_owner->m_lostReported = true;
            m_owner->m_grabs.clear();
            m_owner->notifyBinding({ShortcutBinding::State::Refused, "the connection to the X server was lost"});
        }
    }

private:
    xcb_connection_t* m_connection;
    X11KeyGrab* m_owner = nullptr;
};

std::unique_ptr<X11KeyGrab> X11KeyGrab::open(const std::string& displayName)
{
    xcb_connection_t* connection = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11KeyGrab>(new X11KeyGrab(std::make_shared<Events>(connection)));
}

X11KeyGrab::X11KeyGrab(std::shared_ptr<Events> events) : m_events(std::move(events))
{
    m_events->setOwner(this);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection()));
    if (screens.rem > 0) {
        m_root = screens.data->root;
    }
}

X11KeyGrab::~X11KeyGrab()
{
    release();
    m_events->setOwner(nullptr);
}

xcb_connection_t* X11KeyGrab::connection() const
{
    return m_events->connection();
}

std::shared_ptr<EventSource> X11KeyGrab::eventSource() const
{
    return m_events;
}

std::string X11KeyGrab::mechanism() const
{
    return "a key grab on the X11 root window";
}

std::vector<X11KeyGrab::Grab> X11KeyGrab::grabsFor(const KeyCombination& keys, std::string& why) const
{
    const auto keysym = x11KeysymForKey(keys.key);
    if (!keysym) {
        why = "\"" + keys.key + "\" names no key";
        return {};
    }
    const auto map = KeyboardMap::read(connection());
    if (!map) {
        why = "the X server did not tell its keyboard map";
        return {};
    }
    const auto keycodes = map->keycodesFor(*keysym);
    if (keycodes.empty()) {
        why = "the keyboard has no key " + keys.key;
        return {};
    }
    std::uint16_t modifiers = 0;
    if (keys.control) {
        modifiers |= XCB_MOD_MASK_CONTROL;
    }
    if (keys.alt) {
        modifiers |= XCB_MOD_MASK_1;
    }
    if (keys.shift) {
        modifiers |= XCB_MOD_MASK_SHIFT;
    }
    if (keys.meta) {
        modifiers |= XCB_MOD_MASK_4;
    }
    // The locks the user may have on, each a modifier the server adds to the key's state.
    std::vector<std::uint16_t> locks{XCB_MOD_MASK_LOCK};
    for (const xcb_keysym_t lockKey : {xcb_keysym_t{XK_Num_Lock}, xcb_keysym_t{XK_Scroll_Lock}}) {
        const std::uint16_t lock = map->modifierOf(lockKey);
        if (lock != 0 && (lock & (modifiers | XCB_MOD_MASK_SHIFT)) == 0 &&
            std::find(locks.begin(), locks.end(), lock) == locks.end()) {
            locks.push_back(lock);
        }
    }
    std::vector<Grab> grabs;
    for (const std::uint8_t keycode : keycodes) {
        // A character typed with Shift is pressed with Shift, whether the combination names it or not.
        const std::uint16_t forKey =
            map->onlyShifted(keycode, *keysym) ? static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_SHIFT) : modifiers;
        for (std::size_t subset = 0; subset < (std::size_t{1} << locks.size()); ++subset) {
            std::uint16_t withLocks = forKey;
            for (std::size_t i = 0; i < locks.size(); ++i) {
                if ((subset & (std::size_t{1} << i)) != 0) {
                    withLocks |= locks[i];
                }
            }
            grabs.push_back({keycode, withLocks});
        }
    }
    return grabs;
}

ShortcutBinding X11KeyGrab::bind(const KeyCombination& keys)
{
    release();
    m_keys.reset();
    if (xcb_connection_has_error(connection()) != 0) {
        return {ShortcutBinding::State::Refused, "the connection to the X server was lost"};
    }
    std::string why;
    const std::vector<Grab> grabs = grabsFor(keys, why);
    if (grabs.empty()) {
        return {ShortcutBinding::State::UnknownKey, why};
    }
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(grabs.size());
    for (const Grab& grab : grabs) {
        cookies.push_back(xcb_grab_key_checked(connection(), 1, m_root, grab.modifiers, grab.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    // Every answer is read, so that each grab that was had is known and can be let go.
    bool taken = false;
    std::uint8_t otherError = 0;
    for (std::size_t i = 0; i < grabs.size(); ++i) {
        Freed<xcb_generic_error_t> error;
        error.pointer = xcb_request_check(connection(), cookies[i]);
        if (error.pointer == nullptr) {
            m_grabs.push_back(grabs[i]);
        } else if (error.pointer->error_code == badAccess) {
            taken = true;
        } else {
            otherError = error.pointer->error_code;
        }
    }
    takeQueuedEvents();
    const std::string text = keyCombinationText(keys);
    if (taken || otherError != 0) {
        release();
        if (taken) {
            return {ShortcutBinding::State::Taken, text + " is grabbed by another program"};
        }
        return {ShortcutBinding::State::Refused,
                "the X server refused to grab " + text + " (error " + std::to_string(otherError) + ")"};
    }
    m_keys = keys;
    return {ShortcutBinding::State::Bound, text + " is grabbed on the root window"};
}

void X11KeyGrab::release()
{
    if (m_grabs.empty()) {
        return;
    }
    for (const Grab& grab : m_grabs) {
        xcb_ungrab_key(connection(), grab.keycode, m_root, grab.modifiers);
    }
    m_grabs.clear();
    m_down = false;
    // Another program may ask for the keys the moment this returns.
    Freed<xcb_get_input_focus_reply_t> sync;
    sync.pointer = xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr);
    takeQueuedEvents();
}

void X11KeyGrab::takeQueuedEvents()
{
    // Read along with the answers, these would not make the descriptor readable again.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection())) {
        handle(static_cast<std::uint8_t>(event->response_type & 0x7f), event);
        std::free(event);
    }
}

bool X11KeyGrab::isGrabbed(std::uint8_t keycode) const
{
    return std::any_of(m_grabs.begin(), m_grabs.end(), [keycode](const Grab& grab) { return grab.keycode == keycode; });
}

void X11KeyGrab::handle(std::uint8_t type, const void* event)
{
    switch (type) {
    case XCB_KEY_PRESS: {
        const auto* press = static_cast<const xcb_key_press_event_t*>(event);
        // While the grab is active every key comes here: only the grabbed one counts.
        if (!isGrabbed(press->detail) || m_down) {
            return;
        }
        m_down = true;
        // The server repeats a held key as a release and a press at the same moment: no new press.
        if (press->detail == m_releasedKey && press->time == m_releasedAt) {
            return;
        }
        notifyPressed();
        return;
    }
    case XCB_KEY_RELEASE: {
        const auto* released = static_cast<const xcb_key_release_event_t*>(event);
        if (!isGrabbed(released->detail)) {
            return;
        }
        m_down = false;
        m_releasedKey = released->detail;
        m_releasedAt = released->time;
        return;
    }
    case XCB_MAPPING_NOTIFY: {
        const auto* mapping = static_cast<const xcb_mapping_notify_event_t*>(event);
        if (mapping->request != XCB_MAPPING_POINTER) {
            keyboardMappingChanged();
        }
        return;
    }
    default:
        return;
    }
}

void X11KeyGrab::keyboardMappingChanged()
{
    if (!m_keys || m_grabs.empty()) {
        return;
    }
    std::string why;
    std::vector<Grab> wanted = grabsFor(*m_keys, why);
    if (wanted == m_grabs) {
        return;
    }
    // The keys moved to other key codes (another layout): grabbed again where they are now.
    const KeyCombination keys = *m_keys;
    const ShortcutBinding binding = bind(keys);
    if (binding.state != ShortcutBinding::State::Bound) {
        notifyBinding(binding);
    }
}

} // namespace quivvo::platform
