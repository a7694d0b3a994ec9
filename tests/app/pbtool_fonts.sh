#!/usr/bin/env bash
# pbtool fonts: a font file holding the glyphs of a text is made from a face named by path, dumped,
# and a file with a wrong version is refused.
set -euo pipefail
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

face=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
"$pbtool" fonts make --file "$face" "DejaVu Sans" bold+underline "Hg Hg" "$work/Fonts.dat" >"$work/out"
grep -q 'wrote .*Fonts.dat: "DejaVu Sans" bold+underline, 3 glyphs' "$work/out"
"$pbtool" fonts dump "$work/Fonts.dat" >"$work/dump"
grep -q '^1 fonts$' "$work/dump"
grep -q '^"DejaVu Sans" bold+underline: ascent 928, descent 236, holders 1, 3 glyphs (2 outlined, 3 contours' "$work/dump"

printf 'FNT\001\000\000\000\000\000' >"$work/old.dat"
if "$pbtool" fonts dump "$work/old.dat" >/dev/null 2>"$work/err"; then exit 1; fi
grep -q "Font file has unknown version" "$work/err"
