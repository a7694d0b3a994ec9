#!/usr/bin/env bash
# pbtool render: a rotated group with a child and an effect renders over its bounds at the scale
# into a PNG; a bad scale, a missing file and text that is not XML are refused, and the PNG
# written before stays as it was.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/group.xml" <<'XML'
<?xml version="1.0"?>
<shape><ClassName>TdtpGroupShape</ClassName><DocLeft>5</DocLeft><DocTop>5</DocTop>
<DocWidth>40</DocWidth><DocHeight>20</DocHeight><DocAngle>30</DocAngle><MasterAlpha>$80</MasterAlpha>
<Shape Index="1"><ClassName>TdtpShape</ClassName><DocWidth>10</DocWidth><DocHeight>10</DocHeight></Shape>
<Effect Index="1"><ClassName>TdtpEffect</ClassName><Enabled>True</Enabled></Effect>
</shape>
XML
# 40 cos 30 + 20 sin 30 = 44.64 mm and 40 sin 30 + 20 cos 30 = 37.32 mm at 4 px/mm.
"$pbtool" render "$work/group.xml" 4 "$work/out.png" --background FFFFFFFF >"$work/log"
grep -q "out.png: 179 x 150 (TdtpGroupShape)" "$work/log"
[ "$(head -c 8 "$work/out.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]
cp "$work/out.png" "$work/before.png"
for bad in "0" "-1" "x"; do
  if "$pbtool" render "$work/group.xml" "$bad" "$work/out.png" 2>"$work/err"; then exit 1; fi
  grep -q "the scale is a positive number" "$work/err"
done
if "$pbtool" render "$work/none.xml" 2 "$work/out.png" 2>"$work/err"; then exit 1; fi
grep -q "Cannot open file" "$work/err"
printf '<shape' >"$work/bad.xml"
if "$pbtool" render "$work/bad.xml" 2 "$work/out.png" 2>"$work/err"; then exit 1; fi
grep -q "XML parse error" "$work/err"
cmp "$work/out.png" "$work/before.png"
# A whole A4 page at 2 px/mm, turned a quarter: the paper's 420 x 594 pixels lie on their side.
cat >"$work/page.xml" <<'XML'
<?xml version="1.0"?>
<shape><ClassName>TdtpPage</ClassName><DocWidth>210</DocWidth><DocHeight>297</DocHeight>
<Shape Index="1"><ClassName>TdtpShape</ClassName><DocWidth>10</DocWidth><DocHeight>10</DocHeight></Shape>
</shape>
XML
"$pbtool" render "$work/page.xml" 2 "$work/page.png" --orientation 1 --mirror >"$work/log"
grep -q "page.png: 594 x 420 (TdtpPage, orientation 1)" "$work/log"
"$pbtool" render "$work/page.xml" 2 "$work/page.png" --flip >"$work/log"
grep -q "page.png: 420 x 594 (TdtpPage, orientation 0)" "$work/log"
if "$pbtool" render "$work/page.xml" 2 "$work/page.png" --orientation 4 2>"$work/err"; then exit 1; fi
grep -q "the orientation is 0, 1, 2 or 3" "$work/err"
if "$pbtool" render "$work/group.xml" 2 "$work/page.png" --flip 2>"$work/err"; then exit 1; fi
grep -q "apply to pages only" "$work/err"
# An album photo frame, as the album saves its shape, paints its picture from an album of its
# own: a 2 x 2 red BMP fills the frame opaque. A class that neither the engine nor the album
# knows is refused.
printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/red.bmp"
printf '\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff\x00' >>"$work/red.bmp"
cat >"$work/frame.xml" <<XML
<?xml version="1.0"?>
<shape><ClassName>TBitmapShape</ClassName><DocWidth>4</DocWidth><DocHeight>2</DocHeight>
<filename>$work/red.bmp</filename></shape>
XML
"$pbtool" render "$work/frame.xml" 4 "$work/frame.png" >"$work/log"
grep -q "frame.png: 16 x 8 (TBitmapShape)" "$work/log"
"$pbtool" image encode "$work/frame.png" "$work/frame.bmp" >/dev/null
[ "$(od -An -tx1 -j 54 -N 4 "$work/frame.bmp" | tr -d ' \n')" = "0000ffff" ]
sed 's/TBitmapShape/TNoSuchShape/' "$work/frame.xml" >"$work/unknown.xml"
if "$pbtool" render "$work/unknown.xml" 4 "$work/unknown.png" 2>"$work/err"; then exit 1; fi
grep -q 'unknown shape class "TNoSuchShape"' "$work/err"
test ! -e "$work/unknown.png"
