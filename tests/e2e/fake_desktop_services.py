#!/usr/bin/env python3
"""Stand-ins for a desktop's session-bus services, for the end-to-end tests of a desktop that has neither.

Owns, on the bus given by --address, a screen saver (org.freedesktop.ScreenSaver) and/or a desktop portal
(org.freedesktop.portal.Desktop) that offers RemoteDesktop and Inhibit. The portal answers every request
through its Request object's Response signal, as the real one does; --portal grant consents (with a restore
token), --portal refuse has the user decline at Start, --portal inhibit-only offers no RemoteDesktop. Every
call is written as one JSON line to --log (standard output when not given), and {"event": "ready"} once the
names are owned.
"""

import argparse
import json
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
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.path = path
        self.log = log

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.log.write(call="Session.Close", path=self.path)
        self.remove_from_connection()


def sender_part(sender):
    return str(sender)[1:].replace(".", "_")


class Portal(dbus.service.Object):
    def __init__(self, bus, log, answer, restore_token, close_after_motions):
        super().__init__(bus, PORTAL_PATH)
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
        if interface == REMOTE_DESKTOP and self.answer == "inhibit-only":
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
    parser.add_argument("--address", required=True, help="the session bus to serve on")
    parser.add_argument("--log", help="file the calls are appended to as JSON lines")
    parser.add_argument("--screensaver", action="store_true", help="offer org.freedesktop.ScreenSaver")
    parser.add_argument("--screensaver-path", default="/org/freedesktop/ScreenSaver")
    parser.add_argument("--portal", choices=("grant", "refuse", "inhibit-only"),
                        help="offer the desktop portal: remote desktop that the user grants or refuses, or no "
                             "remote desktop at all (as on a desktop whose portal lacks it), and Inhibit")
    parser.add_argument("--restore-token", default="restore-0001", help="the token a granted Start returns")
    parser.add_argument("--close-after-motions", type=int, default=0,
                        help="end the remote-desktop session after this many pointer motions (0: never)")
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(args.address)
    log = Log(args.log)
    keep = []
    if args.screensaver:
        keep.append(dbus.service.BusName(SCREEN_SAVER, bus, do_not_queue=True))
        keep.append(ScreenSaver(bus, args.screensaver_path, log))
    if args.portal:
        keep.append(dbus.service.BusName(PORTAL_NAME, bus, do_not_queue=True))
        keep.append(Portal(bus, log, args.portal, args.restore_token, args.close_after_motions))
    log.write(event="ready")
    loop = GLib.MainLoop()
    # The test ends us with SIGTERM; GLib turns it into an orderly stop.
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, 15, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
