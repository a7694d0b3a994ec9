#!/usr/bin/env bash
# pbtool lang: the sample installation's language file reads and names the languages it has for
# every window, a window speaks Catalan with the Spanish text where Catalan is missing, and a
# malformed file is refused with its line.
set -eu
pbtool="$1"
sample="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$pbtool" lang check "$sample" | grep -q "TDataModule1 *18 texts"
# The sample carries a few windows only: Spanish, the windows' own, is its one language.
"$pbtool" lang check "$sample" | grep -qx "languages of every window: es"
"$pbtool" lang show "$sample" TFrmAlertMarges ca | grep -qx "BOk=Acceptar"
printf '[TWin]\nIDS_1\tUno\nIDS_2\tDos\tDues\n' >"$work/lang.sil"
"$pbtool" lang show "$work/lang.sil" TWin 2 >"$work/out"
printf 'IDS_1=Uno\nIDS_2=Dues\n' | cmp - "$work/out"
printf 'IDS_1\tUno\n' >"$work/bad.sil"
if "$pbtool" lang check "$work/bad.sil" 2>"$work/err"; then exit 1; fi
grep -q "line 1: text before the first section" "$work/err"
