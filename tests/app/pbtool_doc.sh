#!/usr/bin/env bash
# pbtool doc: a document archive made of its streams is shown (pages, settings), its landscape
# page is rendered to PNG and printed to a PDF on portrait A4; a missing page is refused, and a
# print failing at a damaged page leaves the PDF printed before.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '<?xml version="1.0"?><Document><DefaultGridSize>7</DefaultGridSize></Document>' >"$work/index"
printf '<?xml version="1.0"?><Page Index="1"><ClassName>TdtpPage</ClassName><DocWidth>297</DocWidth><DocHeight>210</DocHeight><Shape Index="1"><ClassName>TdtpShape</ClassName><DocWidth>20</DocWidth><DocHeight>10</DocHeight></Shape></Page>' >"$work/page1"
printf '<?xml version="1.0"?><Page Index="2"/>' >"$work/page2"
"$pbtool" stor add "$work/doc.dtp" Index.xml "$work/index"
"$pbtool" stor add "$work/doc.dtp" Page0001.xml "$work/page1"
"$pbtool" stor add "$work/doc.dtp" Page0002.xml "$work/page2"
"$pbtool" doc show "$work/doc.dtp" >"$work/show"
grep -q "^pages: 2$" "$work/show"
grep -q "^  page 1: 297 x 210 mm, 1 shapes$" "$work/show"
grep -q "^  DefaultGridSize = 7$" "$work/show"
"$pbtool" doc render "$work/doc.dtp" 1 "$work/page.png" 2 | grep -q "594 x 420 pixels"
"$pbtool" image info "$work/page.png" | grep -q "594"
QT_QPA_PLATFORM=offscreen "$pbtool" doc print "$work/doc.dtp" "$work/doc.pdf" 1 2 | grep -q "2 pages"
head -c 5 "$work/doc.pdf" | grep -q "%PDF-"
if "$pbtool" doc render "$work/doc.dtp" 3 "$work/x.png" 2>"$work/err"; then exit 1; fi
grep -q "no page 3" "$work/err"
# A print failing at a damaged third page leaves the PDF printed before.
printf '<?xml version="1.0"?><Page Index="3"><Shape' >"$work/page3"
"$pbtool" stor add "$work/doc.dtp" Page0003.xml "$work/page3"
cp "$work/doc.pdf" "$work/before.pdf"
if QT_QPA_PLATFORM=offscreen "$pbtool" doc print "$work/doc.dtp" "$work/doc.pdf" 2>"$work/err"; then exit 1; fi
cmp -s "$work/doc.pdf" "$work/before.pdf"
[ "$(ls -A "$work" | grep -c '^\.doc\.pdf\.')" = 0 ]
