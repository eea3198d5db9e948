#!/bin/sh
# Refreshes the translations in resources/translations/ from the sources: new texts come in unfinished, texts
# that are gone are dropped, every finished translation stays. Then the pseudo-language is written anew from
# the English. Afterwards fill in the unfinished messages (Qt Linguist, or any editor: a <translation
# type="unfinished"> becomes a finished one when its type attribute goes) and build: the build's translation
# check (ctest -L build) lists whatever is still missing.
set -eu
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
if [ ! -x "$lupdate" ]; then
    lupdate=$(command -v lupdate) || { echo "update-translations.sh: lupdate is missing (Debian: qt6-l10n-tools)" >&2; exit 1; }
fi
"$lupdate" -silent -locations none -no-obsolete -extensions cpp,h,ui src resources/ui \
    -ts resources/translations/quivvoPad_*.ts
/usr/bin/python3 scripts/pseudo-translation.py resources/translations/quivvoPad_en_XA.ts
