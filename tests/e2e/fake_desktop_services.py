#!/usr/bin/env python3
"""Stand-ins for a desktop's session-bus services, for the end-to-end tests of a desktop that has neither.

Owns, on the bus given by --address, a screen saver (org.freedesktop.ScreenSaver) and/or a desktop portal
(org.freedesktop.portal.Desktop) that offers RemoteDesktop and Inhibit. The portal answers every request
through its Request object's Response signal, as the real one does; --portal grant consents (with a restore
token), --portal refuse has the user decline at Start, --portal inhibit-only offers no RemoteDesktop.
--shortcuts offers GlobalShortcuts on the same portal (without --portal, alone): accept binds what is asked for,
refuse has the user cancel the dialog; without it the portal has no GlobalShortcuts, as before version 1.16 or
with a backend that lacks it. The test drives the shortcuts through org.quivvo.test.Shortcuts on
/org/quivvo/test: Activate(session, id) sends Activated ("" for the session: the last one opened),
CloseSession(session) has the desktop end one, ChangeTrigger(session, id, trigger) has the user give a shortcut
other keys, Sessions() lists the open ones. --shortcuts-backend is, instead, a desktop's portal backend
(org.freedesktop.impl.portal.GlobalShortcuts) behind the real xdg-desktop-portal, driven the same way. Every call is written as one JSON line to --log (standard output when not given), and {"event": "ready"} once the
names are owned.
"""

import argparse
import json
import os
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
REMOTE_DESKTOP = "org.freedesktop.portal.RemoteDesktop"
INHIBIT = "org.freedesktop.portal.Inhibit"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
SCREEN_SAVER = "org.freedesktop.ScreenSaver"
GLOBAL_SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
TEST_CONTROL = "org.quivvo.test.Shortcuts"
BACKEND_NAME = "org.freedesktop.impl.portal.desktop.quivvotest"
IMPL_GLOBAL_SHORTCUTS = "org.freedesktop.impl.portal.GlobalShortcuts"
IMPL_SESSION = "org.freedesktop.impl.portal.Session"
TEST_CONTROL_PATH = "/org/quivvo/test"


class Log:
    def __init__(self, path):
        self.out = open(path, "a", buffering=1) if path else sys.stdout

    def write(self, **record):
        record["time"] = time.monotonic()
        self.out.write(json.dumps(record) + "\n")
        self.out.flush()


def plain(value):
    """D-Bus values as JSON ones."""
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Double, float)):
        return float(value)
    if isinstance(value, (int, dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32,
                          dbus.UInt64)):
        return int(value)
    return str(value)


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.log = log
        self.next_cookie = 4242

    @dbus.service.method(SCREEN_SAVER, in_signature="ss", out_signature="u", sender_keyword="sender")
    def Inhibit(self, application, reason, sender=None):
        cookie = self.next_cookie
        self.next_cookie += 1
        self.log.write(call="Inhibit", application=str(application), reason=str(reason), cookie=cookie,
                       sender=str(sender))
        return dbus.UInt32(cookie)

    @dbus.service.method(SCREEN_SAVER, in_signature="u", out_signature="", sender_keyword="sender")
    def UnInhibit(self, cookie, sender=None):
        self.log.write(call="UnInhibit", cookie=int(cookie), sender=str(sender))


class Request(dbus.service.Object):
    def __init__(self, bus, path, log, on_close=None):
        super().__init__(bus, path)
        self.path = path
        self.log = log
        self.on_close = on_close

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST, in_signature="", out_signature="")
    def Close(self):
        self.log.write(call="Request.Close", path=self.path)
        if self.on_close:
            self.on_close()
        self.remove_from_connection()


class Session(dbus.service.Object):
    def __init__(self, bus, path, log, on_close=None):
        super().__init__(bus, path)
        self.path = path
        self.log = log
        self.on_close = on_close

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.log.write(call="Session.Close", path=self.path)
        if self.on_close:
            self.on_close()
        self.remove_from_connection()

    def end(self):
        """The desktop ends the session."""
        self.Closed(dbus.Dictionary({}, signature="sv"))
        self.remove_from_connection()


class ImplSession(dbus.service.Object):
    """A session as a portal backend holds it, for the real xdg-desktop-portal in front."""

    def __init__(self, bus, path, log, on_close=None):
        super().__init__(bus, path)
        self.path = path
        self.log = log
        self.on_close = on_close

    @dbus.service.signal(IMPL_SESSION, signature="")
    def Closed(self):
        pass

    @dbus.service.method(IMPL_SESSION, in_signature="", out_signature="")
    def Close(self):
        self.log.write(call="Session.Close", path=self.path)
        if self.on_close:
            self.on_close()
        self.remove_from_connection()

    def end(self):
        self.Closed()
        self.remove_from_connection()


def sender_part(sender):
    return str(sender)[1:].replace(".", "_")


class ShortcutsPortal(dbus.service.Object):
    """The GlobalShortcuts interface; a base of Portal, since dbus-python keeps one method per Python name and
    RemoteDesktop has a CreateSession too."""

    def shortcuts_init(self, shortcuts, assign_trigger):
        self.shortcuts = shortcuts
        self.assign_trigger = assign_trigger
        # session path -> (Session, bound shortcuts as a(sa{sv}) entries)
        self.shortcut_sessions = {}
        self.last_shortcut_session = ""

    def shortcut_list(self, session):
        entry = self.shortcut_sessions.get(str(session))
        return dbus.Array(entry[1] if entry else [], signature="(sa{sv})")

    @dbus.service.method(GLOBAL_SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.log.write(call="GlobalShortcuts.CreateSession", options=plain(options), sender=str(sender))
        token = str(options.get("session_handle_token", "s"))
        path = f"{PORTAL_PATH}/session/{sender_part(sender)}/{token}"

        def closed():
            self.shortcut_sessions.pop(path, None)
        self.shortcut_sessions[path] = (Session(self.bus, path, self.log, on_close=closed), [])
        self.last_shortcut_session = path
        return self.request(sender, options, 0, {"session_handle": dbus.String(path, variant_level=1)})

    @dbus.service.method(GLOBAL_SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        self.log.write(call="GlobalShortcuts.BindShortcuts", session=str(session), shortcuts=plain(shortcuts),
                       parent_window=str(parent_window), options=plain(options), sender=str(sender))
        if str(session) not in self.shortcut_sessions:
            raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.DBus.Error.AccessDenied")
        if self.shortcuts == "refuse":
            return self.request(sender, options, 1, {})
        bound = bound_shortcuts(shortcuts, self.assign_trigger)
        self.shortcut_sessions[str(session)][1][:] = bound
        return self.request(sender, options, 0, {"shortcuts": dbus.Array(bound, signature="(sa{sv})",
                                                                         variant_level=1)})

    @dbus.service.method(GLOBAL_SHORTCUTS, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def ListShortcuts(self, session, options, sender=None):
        self.log.write(call="GlobalShortcuts.ListShortcuts", session=str(session), sender=str(sender))
        return self.request(sender, options, 0, {"shortcuts": dbus.Array(self.shortcut_list(session),
                                                                         signature="(sa{sv})", variant_level=1)})

    @dbus.service.signal(GLOBAL_SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(GLOBAL_SHORTCUTS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass

    @dbus.service.signal(GLOBAL_SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session, shortcut_id, timestamp, options):
        pass


def bound_shortcuts(shortcuts, assign_trigger):
    """What a user who accepts the dialog binds: every shortcut asked for, with the trigger asked for or another."""
    bound = []
    for shortcut_id, properties in shortcuts:
        trigger = assign_trigger or str(properties.get("preferred_trigger", ""))
        bound.append(dbus.Struct((shortcut_id, dbus.Dictionary({
            "description": dbus.String(properties.get("description", ""), variant_level=1),
            "trigger_description": dbus.String(trigger, variant_level=1)}, signature="sv")),
            signature="sa{sv}"))
    return bound


class ShortcutsBackend(dbus.service.Object):
    """org.freedesktop.impl.portal.GlobalShortcuts, as a desktop's portal backend offers it to the real
    xdg-desktop-portal, which stands between it and the program (--shortcuts-backend)."""

    def __init__(self, bus, log, answer, assign_trigger):
        super().__init__(bus, PORTAL_PATH)
        self.bus = bus
        self.log = log
        self.answer = answer
        self.assign_trigger = assign_trigger
        self.shortcut_sessions = {}
        self.last_shortcut_session = ""

    def shortcut_list(self, session):
        entry = self.shortcut_sessions.get(str(session))
        return dbus.Array(entry[1] if entry else [], signature="(sa{sv})")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == IMPL_GLOBAL_SHORTCUTS and name == "version":
            return dbus.UInt32(1, variant_level=1)
        raise dbus.exceptions.DBusException(f"no property {interface}.{name}",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(IMPL_GLOBAL_SHORTCUTS, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session, app_id, options):
        self.log.write(call="GlobalShortcuts.CreateSession", handle=str(handle), session=str(session),
                       app_id=str(app_id), options=plain(options))
        path = str(session)

        def closed():
            self.shortcut_sessions.pop(path, None)
        self.shortcut_sessions[path] = (ImplSession(self.bus, path, self.log, on_close=closed), [])
        self.last_shortcut_session = path
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(IMPL_GLOBAL_SHORTCUTS, in_signature="ooa(sa{sv})sa{sv}", out_signature="ua{sv}")
    def BindShortcuts(self, handle, session, shortcuts, parent_window, options):
        self.log.write(call="GlobalShortcuts.BindShortcuts", handle=str(handle), session=str(session),
                       shortcuts=plain(shortcuts), parent_window=str(parent_window), options=plain(options))
        if self.answer == "refuse":
            return dbus.UInt32(1), dbus.Dictionary({}, signature="sv")
        bound = bound_shortcuts(shortcuts, self.assign_trigger)
        self.shortcut_sessions[str(session)][1][:] = bound
        return dbus.UInt32(0), dbus.Dictionary({"shortcuts": dbus.Array(bound, signature="(sa{sv})",
                                                                        variant_level=1)}, signature="sv")

    @dbus.service.method(IMPL_GLOBAL_SHORTCUTS, in_signature="oo", out_signature="ua{sv}")
    def ListShortcuts(self, handle, session):
        self.log.write(call="GlobalShortcuts.ListShortcuts", session=str(session))
        return dbus.UInt32(0), dbus.Dictionary({"shortcuts": dbus.Array(self.shortcut_list(session),
                                                                        signature="(sa{sv})", variant_level=1)},
                                               signature="sv")

    @dbus.service.signal(IMPL_GLOBAL_SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IMPL_GLOBAL_SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IMPL_GLOBAL_SHORTCUTS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass


class ShortcutsControl(dbus.service.Object):
    """What the desktop does of its own accord, at the test's bidding."""

    def __init__(self, bus, portal, log):
        super().__init__(bus, TEST_CONTROL_PATH)
        self.portal = portal
        self.log = log

    @dbus.service.method(TEST_CONTROL, in_signature="ss", out_signature="")
    def Activate(self, session, shortcut_id):
        session = str(session) or self.portal.last_shortcut_session
        self.log.write(event="Activated", session=session, id=str(shortcut_id))
        stamp = dbus.UInt64(int(time.monotonic() * 1000))
        self.portal.Activated(dbus.ObjectPath(session), shortcut_id, stamp, dbus.Dictionary({}, signature="sv"))
        self.portal.Deactivated(dbus.ObjectPath(session), shortcut_id, stamp, dbus.Dictionary({}, signature="sv"))

    @dbus.service.method(TEST_CONTROL, in_signature="s", out_signature="")
    def CloseSession(self, session):
        session = str(session) or self.portal.last_shortcut_session
        entry = self.portal.shortcut_sessions.pop(session, None)
        if entry is None:
            raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.DBus.Error.InvalidArgs")
        self.log.write(event="Session.Closed", session=session)
        entry[0].end()

    @dbus.service.method(TEST_CONTROL, in_signature="sss", out_signature="")
    def ChangeTrigger(self, session, shortcut_id, trigger):
        """The user gives a shortcut other keys in the desktop's settings."""
        session = str(session) or self.portal.last_shortcut_session
        entry = self.portal.shortcut_sessions.get(session)
        if entry is None:
            raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.DBus.Error.InvalidArgs")
        for shortcut in entry[1]:
            if str(shortcut[0]) == str(shortcut_id):
                shortcut[1]["trigger_description"] = dbus.String(trigger, variant_level=1)
        self.log.write(event="ShortcutsChanged", session=session, id=str(shortcut_id), trigger=str(trigger))
        self.portal.ShortcutsChanged(dbus.ObjectPath(session), self.portal.shortcut_list(session))

    @dbus.service.method(TEST_CONTROL, in_signature="", out_signature="as")
    def Sessions(self):
        return dbus.Array(sorted(self.portal.shortcut_sessions), signature="s")


class Portal(ShortcutsPortal):
    def __init__(self, bus, log, answer, restore_token, close_after_motions, shortcuts=None, assign_trigger=""):
        super().__init__(bus, PORTAL_PATH)
        self.shortcuts_init(shortcuts, assign_trigger)
        self.bus = bus
        self.log = log
        self.answer = answer
        self.restore_token = restore_token
        self.close_after_motions = close_after_motions
        self.sessions = {}
        self.motions = 0
        self.inhibitions = 0

    def request(self, sender, options, response, results):
        """The Request object at the path the portal documents, answered once the call has returned."""
        token = str(options.get("handle_token", f"t{id(options)}"))
        path = f"{PORTAL_PATH}/request/{sender_part(sender)}/{token}"
        request = Request(self.bus, path, self.log)

        def respond():
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False
        GLib.timeout_add(20, respond)
        return dbus.ObjectPath(path)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == GLOBAL_SHORTCUTS:
            self.log.write(call="Get", interface=str(interface), name=str(name))
        if interface == GLOBAL_SHORTCUTS and self.shortcuts and name == "version":
            return dbus.UInt32(1, variant_level=1)
        if interface == REMOTE_DESKTOP and self.answer in ("inhibit-only", None):
            raise dbus.exceptions.DBusException(f"no interface {interface}",
                                                name="org.freedesktop.DBus.Error.UnknownInterface")
        if interface == REMOTE_DESKTOP and name == "version":
            return dbus.UInt32(2, variant_level=1)
        if interface == REMOTE_DESKTOP and name == "AvailableDeviceTypes":
            return dbus.UInt32(7, variant_level=1)
        if interface == INHIBIT and name == "version":
            return dbus.UInt32(3, variant_level=1)
        raise dbus.exceptions.DBusException(f"no property {interface}.{name}",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    @dbus.service.method(REMOTE_DESKTOP, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.log.write(call="CreateSession", options=plain(options), sender=str(sender))
        token = str(options.get("session_handle_token", "s"))
        path = f"{PORTAL_PATH}/session/{sender_part(sender)}/{token}"
        self.sessions[path] = Session(self.bus, path, self.log)
        return self.request(sender, options, 0, {"session_handle": dbus.String(path, variant_level=1)})

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectDevices(self, session, options, sender=None):
        self.log.write(call="SelectDevices", session=str(session), options=plain(options), sender=str(sender))
        return self.request(sender, options, 0, {})

    @dbus.service.method(REMOTE_DESKTOP, in_signature="osa{sv}", out_signature="o", sender_keyword="sender")
    def Start(self, session, parent_window, options, sender=None):
        self.log.write(call="Start", session=str(session), parent_window=str(parent_window),
                       options=plain(options), sender=str(sender))
        if self.answer == "refuse":
            return self.request(sender, options, 1, {})
        return self.request(sender, options, 0, {
            "devices": dbus.UInt32(2, variant_level=1),
            "restore_token": dbus.String(self.restore_token, variant_level=1)})

    @dbus.service.method(REMOTE_DESKTOP, in_signature="oa{sv}dd", out_signature="", sender_keyword="sender")
    def NotifyPointerMotion(self, session, options, dx, dy, sender=None):
        if str(session) not in self.sessions:
            raise dbus.exceptions.DBusException("no such session", name="org.freedesktop.DBus.Error.AccessDenied")
        self.log.write(call="NotifyPointerMotion", session=str(session), dx=float(dx), dy=float(dy),
                       sender=str(sender))
        self.motions += 1
        if self.close_after_motions and self.motions == self.close_after_motions:
            # The desktop ends the session, as when the user revokes it.
            closed = self.sessions.pop(str(session))
            self.log.write(event="Session.Closed", session=str(session))
            closed.Closed(dbus.Dictionary({}, signature="sv"))
            closed.remove_from_connection()

    @dbus.service.method(INHIBIT, in_signature="sua{sv}", out_signature="o", sender_keyword="sender")
    def Inhibit(self, window, flags, options, sender=None):
        self.inhibitions += 1
        token = str(options.get("handle_token", f"inhibit{self.inhibitions}"))
        path = f"{PORTAL_PATH}/request/{sender_part(sender)}/{token}"
        self.log.write(call="Inhibit", window=str(window), flags=int(flags), options=plain(options), path=path,
                       sender=str(sender))
        Request(self.bus, path, self.log)
        return dbus.ObjectPath(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--address", default=os.environ.get("DBUS_STARTER_ADDRESS"),
                        help="the session bus to serve on (default: the one that started us, when D-Bus did)")
    parser.add_argument("--log", help="file the calls are appended to as JSON lines")
    parser.add_argument("--screensaver", action="store_true", help="offer org.freedesktop.ScreenSaver")
    parser.add_argument("--screensaver-path", default="/org/freedesktop/ScreenSaver")
    parser.add_argument("--portal", choices=("grant", "refuse", "inhibit-only"),
                        help="offer the desktop portal: remote desktop that the user grants or refuses, or no "
                             "remote desktop at all (as on a desktop whose portal lacks it), and Inhibit")
    parser.add_argument("--restore-token", default="restore-0001", help="the token a granted Start returns")
    parser.add_argument("--shortcuts", choices=("accept", "refuse"),
                        help="offer GlobalShortcuts on the portal: the user accepts the shortcuts asked for, or "
                             "cancels the dialog")
    parser.add_argument("--shortcuts-backend", choices=("accept", "refuse"),
                        help=f"be a desktop's portal backend ({BACKEND_NAME}) offering GlobalShortcuts to the real "
                             "xdg-desktop-portal; the user accepts or cancels as with --shortcuts")
    parser.add_argument("--assign-trigger", default="",
                        help="the trigger description an accepted shortcut gets (default: the preferred trigger)")
    parser.add_argument("--close-after-motions", type=int, default=0,
                        help="end the remote-desktop session after this many pointer motions (0: never)")
    args = parser.parse_args()
    if not args.address:
        parser.error("--address is needed when D-Bus did not start us")

    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(args.address)
    log = Log(args.log)
    keep = []
    if args.screensaver:
        keep.append(dbus.service.BusName(SCREEN_SAVER, bus, do_not_queue=True))
        keep.append(ScreenSaver(bus, args.screensaver_path, log))
    if args.portal or args.shortcuts:
        keep.append(dbus.service.BusName(PORTAL_NAME, bus, do_not_queue=True))
        portal = Portal(bus, log, args.portal, args.restore_token, args.close_after_motions, args.shortcuts,
                        args.assign_trigger)
        keep.append(portal)
        if args.shortcuts:
            keep.append(ShortcutsControl(bus, portal, log))
    if args.shortcuts_backend:
        keep.append(dbus.service.BusName(BACKEND_NAME, bus, do_not_queue=True))
        backend = ShortcutsBackend(bus, log, args.shortcuts_backend, args.assign_trigger)
        keep.append(backend)
        keep.append(ShortcutsControl(bus, backend, log))
    log.write(event="ready")
    loop = GLib.MainLoop()
    # Started by D-Bus, nobody else ends us: we go with the bus.
    bus.call_on_disconnection(lambda connection: loop.quit())
    # The test ends us with SIGTERM; GLib turns it into an orderly stop.
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, 15, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
