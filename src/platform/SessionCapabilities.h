#pragma once

#include <cstdint>
#include <functional>

namespace quivvo::platform {

/**
 * What the desktop session lets the program's windows do, decided once when the platform is made, so that no
 * window asks which system it runs on. A default-made one describes a desktop that leaves everything to the program
 * (X11 or Windows), as the unit tests' windows see it.
 */
struct SessionCapabilities {
    /** The program places its own windows and can know where they are; a Wayland compositor keeps both to itself. */
    bool windowPositionsAreOurs = true;
    /**
     * One click on the notification-area icon brings the window back. A Wayland notification area speaks
     * StatusNotifierItem, which knows no double-click, so its one click is the only way back besides the menu.
     */
    bool trayClickRestores = false;
    /**
     * Readies a native window (the handle Qt's winId() gives) that was minimized and then hidden to be shown in the
     * normal state; empty where nothing needs doing.
     */
    std::function<void(std::uintptr_t nativeWindow)> prepareToShowNormal;
    /**
     * Makes the native window the one the user works in. Windows keeps a restored window behind the active one
     * unless its program asks; empty where activating it through the toolkit is enough.
     */
    std::function<void(std::uintptr_t nativeWindow)> bringToFront;
    /**
     * A program may learn whether the window in front fills the screen (X11, Windows); a Wayland compositor keeps the
     * other programs' windows to itself, so the full-screen rule cannot be offered there.
     */
    bool frontWindowKnowable = true;
    /**
     * A global shortcut can be had (an X11 key grab, RegisterHotKey, the desktop's GlobalShortcuts portal); where
     * not, the user binds "quivvoPad --toggle" in the desktop's own keyboard settings.
     */
    bool globalShortcuts = true;
};

} // namespace quivvo::platform
