#pragma once

#include "../GlobalShortcut.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace quivvo::platform {

/** The class of the shortcut's message-only window, the one its WM_HOTKEY messages are posted to. */
inline constexpr wchar_t globalShortcutWindowClass[] = L"quivvoPadGlobalShortcut";

/** The id the keys are registered under; a WM_HOTKEY with another id is not ours. */
inline constexpr int globalShortcutHotKeyId = 1;

/** A key as RegisterHotKey takes it: the virtual-key code and the modifiers the key's character itself needs. */
struct HotKey {
    UINT virtualKey = 0;
    /** MOD_SHIFT, MOD_CONTROL and MOD_ALT that typing the character takes on this keyboard layout ("+" is Shift+=). */
    UINT modifiers = 0;
    friend bool operator==(const HotKey&, const HotKey&) = default;
};

/**
 * The virtual key of a key in Qt's portable text (see KeyCombination::key): letters, digits, F1 to F24 and the named
 * keys by their fixed codes, a punctuation character by the key that types it on the current keyboard layout.
 * Nothing for a key that Windows has no virtual key for (F25 and up) or that this layout cannot type.
 */
std::optional<HotKey> hotKeyFor(std::string_view key);

/** RegisterHotKey's modifier flags for @p keys, with MOD_NOREPEAT: a held key toggles once, not at the typematic rate.
 */
UINT hotKeyModifiers(const KeyCombination& keys);

/** The combination in Qt's portable text and order ("Meta+Ctrl+Alt+Shift+P"), for messages. */
std::string keyText(const KeyCombination& keys);

/**
 * The keys registered with RegisterHotKey for a message-only window of the thread that makes the shortcut, whose
 * message loop (the program's event loop) dispatches the WM_HOTKEY the system posts to it. Made, bound, released and
 * destroyed on that one thread.
 */
class WinGlobalShortcut final : public GlobalShortcut {
public:
    /** A shortcut with its window, holding no keys yet; nothing, and the reason in the log, when no window can be made.
     */
    static std::unique_ptr<WinGlobalShortcut> create();
    ~WinGlobalShortcut() override;
    WinGlobalShortcut(const WinGlobalShortcut&) = delete;
    WinGlobalShortcut& operator=(const WinGlobalShortcut&) = delete;

    ShortcutBinding bind(const KeyCombination& keys) override;
    void release() override;
    std::string mechanism() const override;

private:
    WinGlobalShortcut() = default;
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    bool m_registered = false;
};

} // namespace quivvo::platform
