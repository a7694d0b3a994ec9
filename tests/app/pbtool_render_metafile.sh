#!/usr/bin/env bash
# pbtool render of metafiles: LibreOffice's EMF and placeable WMF of the same drawing render at
# their frame's size in millimetres times the scale; a file that is no metafile is refused and the PNG stays as it was.
set -eu
pbtool="$1"
fixtures="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The frame of 188.03 x 88.03 mm is 1111 x 520 pixels at 150 dpi: 376 x 177 pixels at 2 px/mm.
for picture in clipart.emf clipart.wmf; do
  "$pbtool" render "$fixtures/$picture" 2 "$work/out.png" --background FFFFFFFF >"$work/log"
  grep -q "out.png: 376 x 177 (TdtpExposedMetafile)" "$work/log"
  [ "$(head -c 8 "$work/out.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
done
cp "$work/out.png" "$work/before.png"
head -c 300 /dev/zero | tr '\0' 'x' >"$work/bad.emf"
if "$pbtool" render "$work/bad.emf" 2 "$work/out.png" 2>"$work/err"; then exit 1; fi
grep -q "Invalid metafile" "$work/err"
cmp "$work/out.png" "$work/before.png"
