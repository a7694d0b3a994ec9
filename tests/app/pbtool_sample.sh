#!/usr/bin/env bash
# pbtool sample: a signed stand-in picture and shape end with the installation's picture marker
# and read back (the shape through the metafile player); a background's label can sit in the
# upper half; bad colours, shapes and sizes are usage
# errors that write nothing, and a folder's index is refused when the folder is missing.
set -eu
pbtool="$1"
resources="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/recursos"
cp "$resources/connect.cfg" "$resources/secrets.cfg" "$work/bin/"
cp "$resources/recursos/data.sign" "$work/recursos/"
tool() { "$pbtool" "$@" --bin "$work/bin"; }

tool sample picture "$work/clip.png" 60 40 FF8800 "clip" --shape disc --sign | grep -qx "$work/clip.png: 60 x 40"
tail -c 71 "$work/clip.png" | grep -q '^PBSIG1:[0-9A-F]\{64\}$'
"$pbtool" image decode "$work/clip.png" "$work/decoded.png" | grep -q "decoded 60x40"
tool sample shape "$work/shape.emf" 96 48 3366CC --sign >/dev/null
tail -c 71 "$work/shape.emf" | grep -q '^PBSIG1:'
"$pbtool" render "$work/shape.emf" 1 "$work/shape.png" | grep -q "shape.png: 26 x 13"
tool sample picture "$work/plain.jpg" 30 30 00FF00 "plain" >/dev/null
if tail -c 71 "$work/plain.jpg" | grep -q 'PBSIG1:'; then exit 1; fi
# --label-top leaves the lower half as bare as no label does: a bottom-up 32-bit BMP of 40 x 80
# has those 40 rows of 160 bytes first, after its 54-byte header.
tool sample picture "$work/top.png" 40 80 FFFFFF "abc" --label-top >/dev/null
tool sample picture "$work/middle.png" 40 80 FFFFFF "abc" >/dev/null
tool sample picture "$work/none.png" 40 80 FFFFFF " " >/dev/null
for name in top middle none; do "$pbtool" image encode "$work/$name.png" "$work/$name.bmp" >/dev/null; done
cmp -s -i 54 -n 6400 "$work/top.bmp" "$work/none.bmp"
if cmp -s -i 54 -n 6400 "$work/middle.bmp" "$work/none.bmp"; then exit 1; fi

for bad in "picture $work/x.png 10 10 GG0000 x" "picture $work/x.png 10 10 FF0000 x --shape star" \
  "picture $work/x.png 0 10 FF0000 x" "shape $work/x.emf 10 10 FF00"; do
  status=0
  # shellcheck disable=SC2086
  tool sample $bad 2>"$work/err" || status=$?
  test "$status" = 2
  test ! -e "$work/x.png" -a ! -e "$work/x.emf"
done

mkdir "$work/clips"
cp "$work/clip.png" "$work/clips/estrella.png"
cp "$work/plain.jpg" "$work/clips/unsigned.png"
tool sample index "$work/clips" cliparts | grep -qx "predef predefinidos: estrella.png"
grep -q '<item file="estrella.png"/>' "$work/clips/index.rec"
status=0
tool sample index "$work/missing" cliparts 2>/dev/null || status=$?
test "$status" = 1
exit 0
