#!/usr/bin/python3
"""Fills in translations without an editor, one message in every language at once.

  scripts/translate.py list
      every unfinished message, by file
  scripts/translate.py set CONTEXT SOURCE LANGUAGE=TEXT [LANGUAGE=TEXT ...]
      e.g. set quivvo::TquivvoForm Status de=Status fr=État ... ; "\\t" in SOURCE or TEXT is a tab

The files are then brought back into lupdate's own form (scripts/update-translations.sh), which also writes the
pseudo-language anew; the build's check (ctest -L build) tells what is still missing."""

import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FOLDER = os.path.join(ROOT, "resources", "translations")


def files():
    return {ET.parse(path).getroot().get("language"): path
            for path in sorted(glob.glob(os.path.join(FOLDER, "quivvoPad_*.ts")))}


def unfinished():
    for language, path in files().items():
        for context in ET.parse(path).getroot().iter("context"):
            for message in context.iter("message"):
                translation = message.find("translation")
                if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                    kind = translation.get("type") if translation is not None else "unfinished"
                    source = (message.findtext("source") or "").replace("\t", "\\t")
                    print(f"{os.path.basename(path)}: {context.findtext('name')} \"{source}\": {kind}")


def set_message(context_name, source, texts):
    source = source.replace("\\t", "\t")
    known = files()
    unknown = sorted(set(texts) - set(known))
    if unknown:
        sys.exit(f"translate.py: no translation for {', '.join(unknown)}; there are {', '.join(known)}")
    for language, text in texts.items():
        path = known[language]
        tree = ET.parse(path)
        found = False
        for context in tree.getroot().iter("context"):
            if context.findtext("name") != context_name:
                continue
            for message in context.iter("message"):
                if message.findtext("source") == source:
                    translation = message.find("translation")
                    translation.text = text.replace("\\t", "\t")
                    translation.attrib.pop("type", None)
                    found = True
        if not found:
            sys.exit(f"translate.py: {os.path.basename(path)} has no {context_name} \"{source}\"; "
                     "run scripts/update-translations.sh first")
        with open(path, "w", encoding="utf-8") as out:
            out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
            tree.write(out, encoding="unicode")
            out.write("\n")
    subprocess.run([os.path.join(ROOT, "scripts", "update-translations.sh")], check=True)


def main(arguments):
    if arguments[:1] == ["list"] and len(arguments) == 1:
        unfinished()
        return 0
    if arguments[:1] == ["set"] and len(arguments) >= 4:
        texts = {}
        for pair in arguments[3:]:
            language, equals, text = pair.partition("=")
            if not equals or not text:
                sys.exit(f"translate.py: {pair!r} is not LANGUAGE=TEXT")
            texts[language] = text
        set_message(arguments[1], arguments[2], texts)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
