#!/usr/bin/env python3
"""Other programs on a test's X desktop, each its own X client (python3-xlib), driven by lines on standard input
and answering on standard output:

  x_clients.py window   a small window of a video player's kind, shown and made active; "fullscreen on" and
                        "fullscreen off" ask the window manager for full screen (_NET_WM_STATE_FULLSCREEN) or out
                        of it, as a player does; each is answered once the window manager has done it
                        ("fullscreen on" / "fullscreen off"), "ready <window id>" first
  x_clients.py grab KEYS
                        grabs KEYS ("ctrl+alt+p") on the root window, as a program with that global shortcut does,
                        before anyone else can; "grabbed" once the server granted it, and it holds the grab until
                        its standard input closes

Both end when their standard input closes. A failure is written as "error: ..." and ends the program with 1.
"""

import select
import sys
import time

from Xlib import X, XK, display, error
from Xlib.protocol import event

MODIFIERS = {"ctrl": X.ControlMask, "control": X.ControlMask, "alt": X.Mod1Mask, "shift": X.ShiftMask,
             "super": X.Mod4Mask}


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def fail(line):
    say("error: " + line)
    sys.exit(1)


def lines_from_stdin(screen_display, on_line, timeout=0.05):
    """Calls on_line for each line of standard input until it closes, handling the X events meanwhile."""
    pending = b""
    while True:
        readable, _, _ = select.select([sys.stdin.fileno(), screen_display.fileno()], [], [], timeout)
        while screen_display.pending_events():
            screen_display.next_event()
        if sys.stdin.fileno() in readable:
            chunk = sys.stdin.buffer.raw.read(4096)
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for line in lines:
                on_line(line.decode().strip())


def window_client():
    screen_display = display.Display()
    root = screen_display.screen().root
    atom = screen_display.intern_atom
    window = root.create_window(100, 100, 320, 200, 0, screen_display.screen().root_depth,
                                background_pixel=screen_display.screen().black_pixel,
                                event_mask=X.StructureNotifyMask | X.PropertyChangeMask)
    window.set_wm_name("quivvo-e2e-player")
    window.set_wm_class("player", "QuivvoE2ePlayer")
    window.map()
    screen_display.sync()

    def active():
        value = root.get_full_property(atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        return value is not None and len(value.value) and value.value[0] == window.id

    def full_screen():
        value = window.get_full_property(atom("_NET_WM_STATE"), X.AnyPropertyType)
        return value is not None and atom("_NET_WM_STATE_FULLSCREEN") in value.value

    def wait_for(check, what):
        deadline = time.monotonic() + 10
        while not check():
            while screen_display.pending_events():
                screen_display.next_event()
            if time.monotonic() > deadline:
                fail(f"the window manager did not {what} within 10 s")
            time.sleep(0.05)

    wait_for(lambda: window.get_attributes().map_state == X.IsViewable, "show the window")
    # A window manager that gives focus to new windows makes it active; the request makes sure of it, as a
    # player raised by its user would be.
    request = event.ClientMessage(window=window, client_type=atom("_NET_ACTIVE_WINDOW"),
                                  data=(32, [1, X.CurrentTime, 0, 0, 0]))
    root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    screen_display.flush()
    wait_for(active, "make the window active")
    say(f"ready {window.id}")

    def on_line(line):
        if line not in ("fullscreen on", "fullscreen off"):
            fail(f"unknown command {line!r}")
        wanted = line == "fullscreen on"
        # _NET_WM_STATE: 1 adds the state, 0 removes it; 2 is the source: a normal application.
        request = event.ClientMessage(window=window, client_type=atom("_NET_WM_STATE"),
                                      data=(32, [1 if wanted else 0, atom("_NET_WM_STATE_FULLSCREEN"), 0, 1, 0]))
        root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        screen_display.flush()
        wait_for(lambda: full_screen() == wanted, "take the window " + ("into" if wanted else "out of") +
                 " full screen")
        wait_for(active, "keep the window active")
        say(line)

    lines_from_stdin(screen_display, on_line)


def grab_client(keys):
    screen_display = display.Display()
    root = screen_display.screen().root
    *modifier_names, key_name = keys.lower().split("+")
    try:
        modifiers = 0
        for name in modifier_names:
            modifiers |= MODIFIERS[name]
    except KeyError as unknown:
        fail(f"unknown modifier {unknown}")
    keysym = XK.string_to_keysym(key_name)
    keycode = screen_display.keysym_to_keycode(keysym)
    if not keycode:
        fail(f"no key for {key_name!r} on this keyboard")
    refused = []
    root.grab_key(keycode, modifiers, True, X.GrabModeAsync, X.GrabModeAsync,
                  onerror=lambda err, *args: refused.append(err))
    screen_display.sync()
    if refused:
        fail(f"the server refused the grab of {keys}: {refused[0]}")
    say("grabbed")
    lines_from_stdin(screen_display, lambda line: None)
    root.ungrab_key(keycode, modifiers)
    screen_display.sync()


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "window":
        window_client()
    elif len(sys.argv) == 3 and sys.argv[1] == "grab":
        grab_client(sys.argv[2])
    else:
        fail("usage: x_clients.py window | grab KEYS")


if __name__ == "__main__":
    try:
        main()
    except error.DisplayError as failure:
        fail(str(failure))
