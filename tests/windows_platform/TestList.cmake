# The Windows test programs of the platform layer, one per area; both the MinGW build that makes them and the
# Linux build that runs them under Wine read this list.
set(QUIVVO_WIN_TESTS
    tst_autostart
    tst_controlchannel
    tst_fullscreenprobe
    tst_globalshortcut
    tst_idleclock
    tst_osdescription
    tst_platform
    tst_pointer
    tst_processlist
    tst_sessionwatch
    tst_textencoding
    tst_versioninfo)
# Programs that move the pointer, type, read the idle time or change the foreground window: under one wineserver
# every program sees the others' input, so these run one at a time.
set(QUIVVO_WIN_INPUT_TESTS tst_globalshortcut tst_idleclock tst_platform tst_pointer)
