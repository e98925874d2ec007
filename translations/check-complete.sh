#!/usr/bin/env bash
# Fails when a translation is missing: lupdate reads the sources into a copy
# of the .ts (so a text added to the code and not to the .ts counts), then
# lrelease must report no unfinished entry and no untranslated text.
# Usage: check-complete.sh LUPDATE LRELEASE FILE.ts WORKDIR SOURCEDIR
set -euo pipefail
lupdate=$1 lrelease=$2 ts=$3 work=$4 sources=$5
mkdir -p "$work"
copy="$work/$(basename "$ts")"
cp "$ts" "$copy"
"$lupdate" -silent -no-obsolete -locations none -source-language zh_CN -I "$sources/.." "$sources" -ts "$copy"
out=$("$lrelease" "$copy" -qm "$work/check.qm" 2>&1)
echo "$out"
if ! grep -qE '\(([0-9]+) finished and 0 unfinished\)' <<<"$out"; then
  echo "unfinished translations in $ts:" >&2
  grep -B1 -A1 'type="unfinished"' "$copy" | grep '<source>' >&2 || true
  exit 1
fi
if grep -q 'untranslated' <<<"$out"; then
  echo "untranslated texts in $ts" >&2
  exit 1
fi
