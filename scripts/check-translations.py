#!/usr/bin/python3
"""Checks the translations (quivvoPad_*.ts in the folder given): every message finished, nothing vanished or
obsolete against a fresh lupdate of the sources (--sources), every placeholder and every shortcut kept, and the
menu accelerators (&) unique within each menu. Lists each fault as FILE: CONTEXT "SOURCE": what is wrong."""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# The texts that share a menu, as (context, source). The tray and the main window share one popup menu; its
# "Pause" item opens a menu of its own. A text named here that the translations lack is reported, so that the
# table follows the menus.
MENUS = {
    "popup menu": [
        ("TquivvoForm", "Open"),
        ("TquivvoForm", "Settings\tCtrl+S"),
        ("TquivvoForm", "About\tCtrl+A"),
        ("TquivvoForm", "Check For Updates"),
        ("TquivvoForm", "&Quit\tCtrl+Q"),
        ("quivvo::TquivvoForm", "Pause"),
        ("quivvo::TquivvoForm", "Resume"),
    ],
    "pause menu": [
        ("quivvo::TquivvoForm", "15 minutes"),
        ("quivvo::TquivvoForm", "30 minutes"),
        ("quivvo::TquivvoForm", "1 hour"),
        ("quivvo::TquivvoForm", "2 hours"),
        ("quivvo::TquivvoForm", "Until resumed"),
    ],
}

PLACEHOLDER = re.compile(r"%L?(\d{1,2}|n)")


def placeholders(text):
    return sorted(match.group(1) for match in PLACEHOLDER.finditer(text or ""))


def accelerator(text):
    """The letter after a single '&' ("&&" is a plain ampersand), lower-cased; None without one."""
    text = (text or "").split("\t", 1)[0]
    at = 0
    while True:
        at = text.find("&", at)
        if at < 0 or at + 1 >= len(text):
            return None
        if text[at + 1] == "&":
            at += 2
            continue
        return text[at + 1].lower()


def shortcut(text):
    return (text or "").split("\t", 1)[1] if "\t" in (text or "") else None


def fresh_copies(ts_files, sources, lupdate, into):
    """Copies of the .ts files brought up to date with the sources, obsolete messages kept as such."""
    copies = []
    for path in ts_files:
        copy = os.path.join(into, os.path.basename(path))
        shutil.copyfile(path, copy)
        copies.append(copy)
    folders = [folder for folder in (os.path.join(sources, "src"), os.path.join(sources, "resources", "ui"))
               if os.path.isdir(folder)]
    result = subprocess.run([lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h,ui", *folders,
                             "-ts", *copies], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"check-translations: lupdate failed:\n{result.stdout}{result.stderr}")
    return copies


def check_file(path, shown_name, menus):
    problems = []
    root = ET.parse(path).getroot()
    by_key = {}
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f'{shown_name}: {name} "{source}"'.replace("\t", "\\t")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in ("unfinished", "vanished", "obsolete"):
                problems.append(f"{where}: {kind}")
                by_key[(name, source)] = None
                continue
            forms = [form.text for form in translation.iter("numerusform")] if message.get("numerus") == "yes" \
                else [translation.text]
            for text in forms:
                if not (text or "").strip():
                    problems.append(f"{where}: empty translation")
                    continue
                if placeholders(text) != placeholders(source) and not (
                        message.get("numerus") == "yes" and placeholders(text) == [p for p in placeholders(source)
                                                                                   if p != "n"]):
                    problems.append(f"{where}: placeholders {placeholders(source)} became {placeholders(text)}")
                if shortcut(text) != shortcut(source):
                    problems.append(f"{where}: the shortcut after the tab must stay {shortcut(source)!r}")
            by_key[(name, source)] = forms[0] if forms else ""
    for menu, entries in menus.items():
        seen = {}
        for key in entries:
            if key not in by_key:
                problems.append(f'{shown_name}: {key[0]} "{key[1]}" of the {menu} is missing'.replace("\t", "\\t"))
                continue
            if by_key[key] is None:
                continue  # reported already
            letter = accelerator(by_key[key])
            if letter is None:
                continue
            if letter in seen:
                problems.append(f'{shown_name}: {menu}: accelerator "&{letter}" on both "{seen[letter]}" and '
                                f'"{by_key[key]}"'.replace("\t", "\\t"))
            else:
                seen[letter] = by_key[key]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", help="the folder with quivvoPad_*.ts")
    parser.add_argument("--sources", help="the source tree to run lupdate on; without it the files are read as they are")
    parser.add_argument("--lupdate", default="/usr/lib/qt6/bin/lupdate")
    parser.add_argument("--without-menus", action="store_true", help="files of another program: no menu table")
    arguments = parser.parse_args()

    ts_files = sorted(glob.glob(os.path.join(arguments.folder, "quivvoPad_*.ts")))
    if not ts_files:
        sys.exit(f"check-translations: no quivvoPad_*.ts in {arguments.folder}")
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        checked = fresh_copies(ts_files, arguments.sources, arguments.lupdate, scratch) if arguments.sources \
            else ts_files
        for path in checked:
            problems += check_file(path, os.path.basename(path), {} if arguments.without_menus else MENUS)
    if problems:
        # In a fixed order: lupdate's order of new and vanished messages differs between Qt versions.
        print("\n".join(sorted(problems)))
        print(f"check-translations: {len(problems)} problems in {len(ts_files)} translations; "
              "run scripts/update-translations.sh and finish the messages listed")
        return 1
    print(f"check-translations: {len(ts_files)} translations complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
