#!/usr/bin/env python3
"""Fails when a source file under src/ includes a folder above its own layer.

Layers, bottom to top; a folder may include its own files and those of any lower layer, never a higher one
nor a neighbour on the same layer:

    platform -> common -> settings, themes, widgets -> settings_dialog, update, about -> activity -> app

The platform layer also stays free of Qt, so its Windows backend builds with a plain MinGW toolchain. Qt Network
is used by the update check and by the single-instance socket of the start-up folder, and nowhere else.
Usage: scripts/check-layers.py [source root]   (default: the src/ folder beside this script)
"""
import pathlib
import re
import sys

LAYERS = {
    "platform": 0,
    "common": 1,
    "settings": 2,
    "themes": 2,
    "widgets": 2,
    "settings_dialog": 3,
    "update": 3,
    "about": 3,
    "activity": 4,
    "app": 5,
}

# The folders that may use Qt Network, and what for.
NETWORK_USERS = {
    "update": "the update check",
    "app": "the single-instance socket",
}
NETWORK_HEADER = re.compile(r"^(QtNetwork/|QNetwork|QLocalSocket|QLocalServer|QSsl|QTcp|QUdp|QHostAddress|QAbstractSocket|QDns)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]+(/|$)|^qt[a-z]*/", re.IGNORECASE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def violations(root: pathlib.Path):
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        layer = path.relative_to(root).parts[0]
        if layer not in LAYERS:
            yield f"{path}: folder '{layer}' has no place in the layer table of {pathlib.Path(__file__).name}"
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, target = match.groups()
            where = f"{path}:{number}"
            if layer == "platform" and bracket == "<" and QT_HEADER.match(target):
                yield f"{where}: the platform layer must not use Qt ({target})"
                continue
            if bracket == "<" and NETWORK_HEADER.match(target) and layer not in NETWORK_USERS:
                yield f"{where}: only {', '.join(sorted(NETWORK_USERS))} may use Qt Network ({target})"
                continue
            other = target.split("/", 1)[0]
            if bracket != '"' or "/" not in target or other not in LAYERS or other == layer:
                continue
            if LAYERS[other] >= LAYERS[layer]:
                yield f"{where}: '{layer}' may not include '{target}' ('{other}' is not below '{layer}')"


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not root.is_dir():
        print(f"check-layers: no source folder at {root}", file=sys.stderr)
        return 2
    found = list(violations(root))
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"check-layers: {len(found)} include(s) against the layer order", file=sys.stderr)
        return 1
    print(f"check-layers: every include under {root} points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
