#!/usr/bin/python3
"""Writes the pseudo-language (quivvoPad_en_XA.ts) from the English texts of the .ts file given: every message
accented and a third longer, in brackets, so that a clipped, untranslated or concatenated text shows at a glance.
Placeholders (%1, %n), the menu accelerator (&) and a shortcut after a tab stay as they are."""

import re
import sys
import xml.etree.ElementTree as ET

ACCENTED = str.maketrans(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "åƀçđéƒĝĥîĵķľɱñöþǫŕšţûṽŵẋýžÅƁÇĐÉƑĜĤÎĴĶĽṀÑÖÞǪŔŠŢÛṼŴẊÝŽ")
# What must come through unchanged: placeholders, an accelerator's "&&" or "&", entities are not in the text.
KEEP = re.compile(r"%L?\d+|%n|&&")


def pseudo(text: str) -> str:
    if text == "QT_LAYOUT_DIRECTION":
        return "LTR"
    shortcut = ""
    if "\t" in text:
        text, shortcut = text.split("\t", 1)
        shortcut = "\t" + shortcut
    lead = text[: len(text) - len(text.lstrip(" "))]
    body = text[len(lead):]
    pieces = []
    last = 0
    for match in KEEP.finditer(body):
        pieces.append(body[last:match.start()].translate(ACCENTED))
        pieces.append(match.group(0))
        last = match.end()
    pieces.append(body[last:].translate(ACCENTED))
    body = "".join(pieces)
    padding = "~" * max(2, len(body) // 3)
    return f"{lead}[{body} {padding}]{shortcut}"


def main(path: str) -> int:
    tree = ET.parse(path)
    root = tree.getroot()
    if root.get("language") != "en_XA":
        print(f"pseudo-translation.py: {path} is not the en_XA pseudo-language", file=sys.stderr)
        return 1
    for message in root.iter("message"):
        source = message.find("source").text or ""
        translation = message.find("translation")
        translation.text = pseudo(source)
        translation.attrib.pop("type", None)
    ET.indent(tree, space="    ")
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding="unicode")
        out.write("\n")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: pseudo-translation.py quivvoPad_en_XA.ts", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
