#!/usr/bin/env bash
# Refreshes the translation sources (translations/*.ts) from the texts of src/. Translations
# already made are kept; new texts arrive unfinished, for Qt Linguist or a text editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=/usr/lib/qt6/bin/lupdate
"$lupdate" -silent -no-obsolete -locations none -source-language pt_BR -target-language es "$root/src" -ts "$root/translations/balanca_es.ts"
"$lupdate" -silent -no-obsolete -locations none -source-language pt_BR -target-language en "$root/src" -ts "$root/translations/balanca_en.ts"
# the technician's tool speaks English in its source and Portuguese under a Portuguese locale
"$lupdate" -silent -no-obsolete -locations none -source-language en -target-language pt_BR "$root/apps/balanca-scale" -ts "$root/translations/balanca-scale_pt_BR.ts"
