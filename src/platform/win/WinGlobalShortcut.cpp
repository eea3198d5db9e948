#include "WinGlobalShortcut.h"

#include "../Log.h"
#include "WinStrings.h"

#include <cctype>

namespace quivvo::platform {

namespace {

struct NamedKey {
    std::string_view name;
    UINT virtualKey;
};

/** Qt's portable names of the keys that type no character, with the virtual keys Windows gives them. */
constexpr NamedKey namedKeys[] = {
    {"Space", VK_SPACE},
    {"Pause", VK_PAUSE},
    {"Print", VK_SNAPSHOT},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"PgUp", VK_PRIOR},
    {"PgDown", VK_NEXT},
    {"Ins", VK_INSERT},
    {"Del", VK_DELETE},
    {"Left", VK_LEFT},
    {"Up", VK_UP},
    {"Right", VK_RIGHT},
    {"Down", VK_DOWN},
    {"Tab", VK_TAB},
    {"Backspace", VK_BACK},
    {"Return", VK_RETURN},
    // The keypad's Enter: Windows gives both the one virtual key, so a hot key on it answers to either.
    {"Enter", VK_RETURN},
    {"Esc", VK_ESCAPE},
    {"ScrollLock", VK_SCROLL},
    {"Menu", VK_APPS},
};

/** The highest function key with a virtual key of its own; Qt names them up to F35. */
constexpr int highestFunctionKey = 24;

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

/** The number of "F1" to "F99", written without a leading zero; nothing for anything else. */
std::optional<int> functionKeyNumber(std::string_view key)
{
    if (key.size() < 2 || key.size() > 3 || (key[0] != 'F' && key[0] != 'f') || key[1] == '0') {
        return std::nullopt;
    }
    int number = 0;
    for (const char c : key.substr(1)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

/** The key that types @p character on the current layout, with the shift state it takes; nothing where none does. */
std::optional<HotKey> keyTyping(wchar_t character)
{
    const SHORT scan = VkKeyScanW(character);
    if (scan == -1) {
        return std::nullopt;
    }
    const auto virtualKey = static_cast<UINT>(LOBYTE(scan));
    const auto shiftState = static_cast<unsigned>(HIBYTE(scan));
    // 1 Shift, 2 Ctrl, 4 Alt (Ctrl and Alt together are AltGr); the higher bits are the Hankaku key and states of
    // layouts that RegisterHotKey has no modifier for.
    if ((shiftState & ~7u) != 0) {
        return std::nullopt;
    }
    HotKey hotKey{virtualKey, 0};
    hotKey.modifiers |= (shiftState & 1u) != 0 ? MOD_SHIFT : 0u;
    hotKey.modifiers |= (shiftState & 2u) != 0 ? MOD_CONTROL : 0u;
    hotKey.modifiers |= (shiftState & 4u) != 0 ? MOD_ALT : 0u;
    return hotKey;
}

} // namespace

std::optional<HotKey> hotKeyFor(std::string_view key)
{
    if (key.size() == 1) {
        const char c = key[0];
        // The letters' and digits' virtual keys are their upper-case ASCII codes on every layout.
        if (c >= 'A' && c <= 'Z') {
            return HotKey{static_cast<UINT>(c), 0};
        }
        if (c >= 'a' && c <= 'z') {
            return HotKey{static_cast<UINT>(c - 'a' + 'A'), 0};
        }
        if (c >= '0' && c <= '9') {
            return HotKey{static_cast<UINT>(c), 0};
        }
    }
    if (const auto number = functionKeyNumber(key)) {
        if (*number >= 1 && *number <= highestFunctionKey) {
            return HotKey{static_cast<UINT>(VK_F1 + *number - 1), 0};
        }
        return std::nullopt;
    }
    for (const NamedKey& named : namedKeys) {
        if (sameLetters(key, named.name)) {
            return HotKey{named.virtualKey, 0};
        }
    }
    // Anything else is one character, as the user's layout types it (",", "+", "ü").
    const auto wide = win::widen(key);
    if (!wide || wide->size() != 1 || (*wide)[0] < L' ') {
        return std::nullopt;
    }
    return keyTyping((*wide)[0]);
}

UINT hotKeyModifiers(const KeyCombination& keys)
{
    UINT modifiers = MOD_NOREPEAT;
    modifiers |= keys.control ? MOD_CONTROL : 0u;
    modifiers |= keys.alt ? MOD_ALT : 0u;
    modifiers |= keys.shift ? MOD_SHIFT : 0u;
    modifiers |= keys.meta ? MOD_WIN : 0u;
    return modifiers;
}

std::string keyText(const KeyCombination& keys)
{
    std::string text;
    text += keys.meta ? "Meta+" : "";
    text += keys.control ? "Ctrl+" : "";
    text += keys.alt ? "Alt+" : "";
    text += keys.shift ? "Shift+" : "";
    return text + keys.key;
}

std::unique_ptr<WinGlobalShortcut> WinGlobalShortcut::create()
{
    static const ATOM windowClass = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = &WinGlobalShortcut::windowProcedure;
        description.cbWndExtra = sizeof(WinGlobalShortcut*);
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = globalShortcutWindowClass;
        return RegisterClassExW(&description);
    }();
    if (windowClass == 0) {
        const DWORD error = GetLastError();
        logLine(LogLevel::Warning,
                "no global shortcut can be had: the window class for its messages could not be registered: " +
                    win::errorText(error));
        return nullptr;
    }
    std::unique_ptr<WinGlobalShortcut> shortcut(new WinGlobalShortcut);
    // Message-only: WM_HOTKEY is posted to the window it was registered for, no broadcast is needed.
    shortcut->m_window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"quivvoPad global shortcut", 0, 0, 0, 0, 0,
                                         HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), shortcut.get());
    if (shortcut->m_window == nullptr) {
        const DWORD error = GetLastError();
        logLine(LogLevel::Warning,
                "no global shortcut can be had: its window could not be made: " + win::errorText(error));
        return nullptr;
    }
    return shortcut;
}

WinGlobalShortcut::~WinGlobalShortcut()
{
    if (m_window == nullptr) {
        return;
    }
    release();
    // A WM_HOTKEY still queued finds no shortcut behind the window.
    SetWindowLongPtrW(m_window, 0, 0);
    DestroyWindow(m_window);
}

ShortcutBinding WinGlobalShortcut::bind(const KeyCombination& keys)
{
    // Let go first: asking again for the keys already held would otherwise find them taken, by ourselves.
    release();
    const std::string text = keyText(keys);
    const std::optional<HotKey> hotKey = hotKeyFor(keys.key);
    if (!hotKey) {
        return {ShortcutBinding::State::UnknownKey,
                text + " cannot be registered: Windows has no key \"" + keys.key + "\" on this keyboard layout"};
    }
    if (!RegisterHotKey(m_window, globalShortcutHotKeyId, hotKeyModifiers(keys) | hotKey->modifiers,
                        hotKey->virtualKey)) {
        const DWORD error = GetLastError();
        if (error == ERROR_HOTKEY_ALREADY_REGISTERED) {
            return {ShortcutBinding::State::Taken, text + " is registered by another program"};
        }
        return {ShortcutBinding::State::Refused, "RegisterHotKey refused " + text + ": " + win::errorText(error)};
    }
    m_registered = true;
    return {ShortcutBinding::State::Bound, text + " is registered with RegisterHotKey"};
}

void WinGlobalShortcut::release()
{
    if (!m_registered) {
        return;
    }
    m_registered = false;
    if (!UnregisterHotKey(m_window, globalShortcutHotKeyId)) {
        const DWORD error = GetLastError();
        logLine(LogLevel::Warning, "the global shortcut could not be let go: " + win::errorText(error));
    }
}

std::string WinGlobalShortcut::mechanism() const
{
    return "RegisterHotKey";
}

LRESULT CALLBACK WinGlobalShortcut::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* shortcut = reinterpret_cast<WinGlobalShortcut*>(GetWindowLongPtrW(window, 0));
    if (message == WM_HOTKEY && shortcut != nullptr) {
        // A press queued before the keys were let go is no longer asked for.
        if (static_cast<int>(wParam) == globalShortcutHotKeyId && shortcut->m_registered) {
            shortcut->notifyPressed();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace quivvo::platform
