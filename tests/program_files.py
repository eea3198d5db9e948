"""Where the program keeps its files, read from the C++ headers that define them, so that the tests, the fault
scripts and the benchmarks cannot drift from the program: the vendor and program folder (programFolder in
src/platform/AppDataFolder.h) and the settings file's name (settings::fileName in src/settings/SettingsTable.h)."""

import os
import re

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def _literal(header, pattern):
    path = os.path.join(SOURCE, header)
    with open(path, encoding="utf-8") as f:
        match = re.search(pattern, f.read())
    if match is None:
        raise RuntimeError(f"{path} no longer defines what {pattern!r} looks for")
    return match.group(1)


# "Brambleworth/quivvoPad", split so that it joins with the system's own separator.
PROGRAM_FOLDER = tuple(_literal("src/platform/AppDataFolder.h",
                                r'\bprogramFolder\s*=\s*"([^"]+)"').split("/"))
SETTINGS_FILE = _literal("src/settings/SettingsTable.h", r'\bfileName\s*\{\s*"([^"]+)"\s*\}')


def program_folder(base):
    """The program's folder under an application-data folder (XDG_CONFIG_HOME, %APPDATA%)."""
    return os.path.join(base, *PROGRAM_FOLDER)


def settings_file(base):
    """The settings file under an application-data folder."""
    return os.path.join(program_folder(base), SETTINGS_FILE)
