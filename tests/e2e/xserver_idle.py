"""An X server's idle time read the way X11 programs read it: the SYNC extension's IDLETIME system counter
(toolkits' idle watchers), and whether the server offers MIT-SCREEN-SAVER (Chromium's and Electron's source)."""

import ctypes


class _SyncValue(ctypes.Structure):
    _fields_ = [("hi", ctypes.c_int), ("lo", ctypes.c_uint)]


class _SystemCounter(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("counter", ctypes.c_ulong), ("resolution", _SyncValue)]


def _libraries():
    x11 = ctypes.CDLL("libX11.so.6")
    xext = ctypes.CDLL("libXext.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_char_p] + [ctypes.POINTER(ctypes.c_int)] * 3
    ints = [ctypes.POINTER(ctypes.c_int)] * 2
    xext.XSyncQueryExtension.argtypes = [ctypes.c_void_p] + ints
    xext.XSyncInitialize.argtypes = [ctypes.c_void_p] + ints
    xext.XSyncListSystemCounters.restype = ctypes.POINTER(_SystemCounter)
    xext.XSyncListSystemCounters.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    xext.XSyncFreeSystemCounterList.argtypes = [ctypes.POINTER(_SystemCounter)]
    xext.XSyncQueryCounter.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_SyncValue)]
    return x11, xext


class XServerIdle:
    """A connection to one X server (display name such as ":1"); the caller sets XAUTHORITY if it needs one."""

    def __init__(self, display):
        self._x11, self._xext = _libraries()
        self._display = self._x11.XOpenDisplay(display.encode())
        if not self._display:
            raise AssertionError(f"cannot open the X display {display}")
        a, b = ctypes.c_int(), ctypes.c_int()
        if not (self._xext.XSyncQueryExtension(self._display, ctypes.byref(a), ctypes.byref(b)) and
                self._xext.XSyncInitialize(self._display, ctypes.byref(a), ctypes.byref(b))):
            raise AssertionError(f"the X server on {display} has no SYNC extension")
        count = ctypes.c_int()
        counters = self._xext.XSyncListSystemCounters(self._display, ctypes.byref(count))
        found = [counters[i].counter for i in range(count.value) if counters[i].name == b"IDLETIME"]
        self._xext.XSyncFreeSystemCounterList(counters)
        if not found:
            raise AssertionError(f"the X server on {display} has no IDLETIME counter")
        self._idletime = found[0]

    def idletime_ms(self):
        value = _SyncValue()
        if not self._xext.XSyncQueryCounter(self._display, self._idletime, ctypes.byref(value)):
            raise AssertionError("the X server did not answer for its IDLETIME counter")
        return (value.hi << 32) | value.lo

    def has_extension(self, name):
        opcode, event, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        return bool(self._x11.XQueryExtension(self._display, name.encode(), ctypes.byref(opcode),
                                              ctypes.byref(event), ctypes.byref(error)))

    def close(self):
        if self._display:
            self._x11.XCloseDisplay(self._display)
            self._display = None


def main():
    """Watches a server's idle time: "screen-saver yes|no" first, then "<monotonic s> <IDLETIME ms>" lines until
    ended. For reading a server that admits only the user it runs for, from a process run as that user."""
    import sys
    import time
    display, interval = sys.argv[1], float(sys.argv[2])
    server = XServerIdle(display)
    print("screen-saver", "yes" if server.has_extension("MIT-SCREEN-SAVER") else "no", flush=True)
    while True:
        print(f"{time.monotonic():.3f} {server.idletime_ms()}", flush=True)
        time.sleep(interval)


if __name__ == "__main__":
    main()
