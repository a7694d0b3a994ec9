#!/usr/bin/env bash
# pbtool album run: the numbering of an album of spreads, its growth before the hidden end half,
# page numbers that follow a renumbering, and scripts that are refused with their line.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'create\nadd DC NE EE EN   # spreads\nnumbers 3\n' >"$work/album.txt"
"$pbtool" album run "$work/album.txt" >"$work/out.json"
grep -q '^{"editablePages": 4, "pages": \[' "$work/out.json"
grep -q '"index": 1, "class": "TDoublePage", "kind": 2, "cover": false, "label": "1 ", "title": "PÁGINA 1 "' "$work/out.json"
grep -q '"index": 3, .*"label": "4 ".*"number": 4, "numberText": "4"}, {.*"editable": false, .*"number": 0, "numberText": ""}' "$work/out.json"

printf 'create\nadd DC NE EE EN\nnumbers 3\ncount 8\neditable 1 0 on\n' | "$pbtool" album run - >"$work/grown.json"
grep -q '^{"editablePages": 9,' "$work/grown.json"
grep -q '"index": 5, .*"label": "9 ".*"numberText": "9"' "$work/grown.json"
test "$(grep -c '"class": "TDoublePage"' "$work/grown.json")" = 5

if printf 'create\nfold 1\n' | "$pbtool" album run - 2>"$work/err"; then exit 1; fi
grep -q 'line 2: unknown operation fold' "$work/err"
if printf 'create\neditor\nadd SC P EE P\nmove 1 2\n' | "$pbtool" album run - 2>"$work/err"; then exit 1; fi
grep -q 'pages\[oldindex\].LogicPagesCnt<>pages\[newindex\].LogicPagesCnt' "$work/err"
exit 0
