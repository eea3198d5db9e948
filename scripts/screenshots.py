#!/usr/bin/env python3
"""Takes a screenshot of every window of the real program on the current X display (run it through
scripts/screenshots.sh, which provides a private Xvfb desktop). Usage: screenshots.py [--scale N] <binary>
<out dir> [<update-check binary> <its port>]. --scale runs the program at a screen scale of N (QT_SCALE_FACTOR),
so that the pictures show what a high-DPI screen shows, in N times the device pixels."""

import os
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))

import quivvo_e2e  # noqa: E402
from quivvo_e2e import IMAGE2, App, Profile, run, screenshot, wait_until  # noqa: E402

SCALE = 1  # the screen scale the program runs at; positions below are at scale 1


def click(window, x, y):
    run("xdotool", "mousemove", "--window", str(window), str(round(x * SCALE)), str(round(y * SCALE)))
    time.sleep(0.2)
    run("xdotool", "click", "1")


def menu_item(app, window, downs):
    click(window, IMAGE2[0] + 16, IMAGE2[1] + 16)
    wait_until(app.popup_menu, 10, what="the menu")
    run("xdotool", "key", *(["Down"] * downs), "Return")


SETTINGS_TITLE = "quivvoPad Settings"
RULES_TITLE = "quivvoPad - When To Pause"
RULES_LINK = (330, 306)  # inside "When to pause…", which ends at the settings dialog's x 352 (client coordinates)


def shoot(out, name, window):
    time.sleep(0.6)  # let the last repaint reach the screen
    screenshot(window, str(out / f"{name}.png"))
    print(f"{name}.png")


def main_windows(binary, out):
    os.environ["QUIVVO_BIN"] = binary
    quivvo_e2e.BINARY = binary

    for theme, name in (("Windows", "main-window"), ("Windows11 Modern Dark", "main-window-dark")):
        profile = Profile()
        profile.write_ini(f"[Settings]\nStyle={theme}\nStealthMode=1\n\n")
        app = App(profile)
        try:
            window = app.main_window()
            shoot(out, name, window)
            if theme == "Windows":
                click(window, IMAGE2[0] + 16, IMAGE2[1] + 16)
                menu = wait_until(app.popup_menu, 10, what="the menu")
                shoot(out, "menu", menu)
                run("xdotool", "key", "Escape")
                wait_until(lambda: app.popup_menu() is None, 5, what="the menu closed")
                for downs, title, shot in ((2, SETTINGS_TITLE, "settings"), (3, "About", "about"),
                                           (4, "quivvoPad - Check For Update", "update-dialog")):
                    menu_item(app, window, downs)
                    dialog = app.window_named(title)
                    shoot(out, shot, dialog)
                    app.close_window(dialog)
                    wait_until(lambda d=dialog: d not in app.windows(), 10, what=f"{title} closed")
        finally:
            app.stop()
            profile.remove()

    rules_dialog(out)

    profile = Profile()
    app = App(profile)
    try:
        splash = app.window_named("Splash Screen")
        time.sleep(0.3)
        screenshot(splash, str(out / "splash.png"))
        print("splash.png")
    finally:
        app.stop()
        profile.remove()


def rules_dialog(out):
    """When to pause, opened from its link in the settings dialog, with every rule in use. A run of its own: the
    working hours would hold the main window's movements back in the other shots, depending on the time of day."""
    profile = Profile()
    profile.write_ini("[Settings]\nStealthMode=1\nPauseOnBattery=1\nPauseOnBatteryBelow=20\nWorkingHoursOnly=1\n"
                      "WorkingFrom=09:00\nWorkingTo=17:30\nOnlyWhileProgramsRun=1\nPrograms=teams, zoom\n"
                      "StopWhenAway=1\nToggleShortcut=1\n\n")
    app = App(profile)
    try:
        window = app.main_window()
        menu_item(app, window, 2)
        settings = app.window_named(SETTINGS_TITLE)
        click(settings, *RULES_LINK)
        rules = app.window_named(RULES_TITLE)
        shoot(out, "rules", rules)
        for dialog, title in ((rules, RULES_TITLE), (settings, SETTINGS_TITLE)):
            app.close_window(dialog)
            wait_until(lambda d=dialog: d not in app.windows(), 10, what=f"{title} closed")
    finally:
        app.stop()
        profile.remove()


def update_check(binary, port, out):
    os.environ["QUIVVO_UPDATE_BIN"] = binary
    os.environ["QUIVVO_UPDATE_PORT"] = str(port)
    import test_update
    test_update.UPDATE_BINARY = binary
    test_update.UPDATE_PORT = int(port)
    server = test_update.UpdateServer(document=b"1.7.0.0\nhttps://www.brambleworth.com/quivvoPad-1.7.0.0.zip\n"
                                               b"Faster start-up.\nA new dark theme.\n")
    profile = Profile()
    profile.write_ini("[Settings]\nStealthMode=1\n\n")
    app = test_update.TrustingApp(profile, server.certs)
    try:
        window = app.main_window()
        menu_item(app, window, 4)
        dialog = app.window_named(test_update.DIALOG_TITLE)
        click(dialog, *test_update.CHECK_LINK)
        wait_until(lambda: server.requests(), 10, what="the request")
        time.sleep(1.0)
        shoot(out, "update-dialog-newer", dialog)
    finally:
        app.stop()
        server.stop()
        profile.remove()


def main():
    global SCALE
    arguments = sys.argv[1:]
    if arguments[:1] == ["--scale"] and len(arguments) >= 2 and arguments[1].isdigit() and int(arguments[1]) >= 1:
        SCALE = int(arguments[1])
        arguments = arguments[2:]
    if len(arguments) not in (2, 4) or arguments[0].startswith("--"):
        print(__doc__, file=sys.stderr)
        return 2
    # Every program started from here inherits the scale; the main window is known by its size.
    os.environ["QT_SCALE_FACTOR"] = str(SCALE)
    quivvo_e2e.MAIN_WINDOW_SIZE = tuple(length * SCALE for length in quivvo_e2e.MAIN_WINDOW_SIZE)
    out = pathlib.Path(arguments[1])
    out.mkdir(parents=True, exist_ok=True)
    main_windows(arguments[0], out)
    if len(arguments) == 4:
        update_check(arguments[2], arguments[3], out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
