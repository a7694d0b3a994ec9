#!/usr/bin/env bash
# pbtool nvb: an archive of the second kind written byte by byte here is listed, extracted whole
# and by name, and its definition's info header is shown; a compiled trailer's texts are shown.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

le64() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; head -c 6 /dev/zero; }
field() { printf '%s' "$1"; head -c $(($2 - ${#1})) /dev/zero; }
def='<album><info><prod>P77</prod><collection>Col</collection></info></album>'

# Two entries, then their records, then count, six texts, header size (and 4 bytes if compiled).
archive() {
  printf '%s' "$def"
  printf 'jpegdata'
  le64 ${#def}; field album.def 26; field "" 26
  le64 8; field p1.jpg 26; field IMA_SRC 26
  le64 2
  for t in "$@"; do field "$t" 11; done
  le64 202
}
{ archive "" "" "" "" "" ""; } >"$work/a.nvb2"
{ archive DIST ORD 5 PROD-9 ED COLLECTIONX; printf 'CRC!'; } >"$work/b.nvb3"

"$pbtool" nvb show "$work/a.nvb2" >"$work/list"
grep -Eq "^ +[0-9]+ +8  p1\.jpg +IMA_SRC$" "$work/list"
grep -q "^2 entries$" "$work/list"
"$pbtool" nvb extract "$work/a.nvb2" "$work/out"
cmp <(printf 'jpegdata') "$work/out/IMA_SRC/p1.jpg"
"$pbtool" nvb extract "$work/b.nvb3" "$work/one" album.def
cmp <(printf '%s' "$def") "$work/one/album.def"
test ! -e "$work/one/IMA_SRC/p1.jpg"
"$pbtool" nvb info "$work/a.nvb2" >"$work/info"
grep -q "^prod: P77$" "$work/info"
grep -q "^collection: Col$" "$work/info"
grep -q "^version: ?$" "$work/info"
"$pbtool" nvb show "$work/b.nvb3" >"$work/trailer"
grep -q "^product: PROD-9$" "$work/trailer"
grep -q "^collection: COLLECTIONX$" "$work/trailer"
if "$pbtool" nvb show "$work/nothing.nvb2" 2>/dev/null; then exit 1; fi
