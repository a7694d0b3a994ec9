#!/usr/bin/env bash
# pbtool stor: streams are added (creating the archive), replaced without regard to case, listed,
# extracted byte for byte, deleted and compacted; a file that is no archive and a missing stream
# are refused with the storage's messages.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'first' >"$work/small"
head -c 70000 /dev/urandom >"$work/big"
"$pbtool" stor add "$work/doc.stor" page1.xml "$work/small"
"$pbtool" stor add "$work/doc.stor" image.bin "$work/small"
"$pbtool" stor add "$work/doc.stor" IMAGE.BIN "$work/big"
"$pbtool" stor list "$work/doc.stor" >"$work/list"
grep -Eq "^ +[0-9]+ +5  page1\.xml$" "$work/list"
grep -Eq "^ +[0-9]+ +70000  image\.bin$" "$work/list"
grep -q "^2 streams$" "$work/list"
"$pbtool" stor extract "$work/doc.stor" image.bin "$work/out"
cmp "$work/out" "$work/big"
"$pbtool" stor delete "$work/doc.stor" page1.xml
"$pbtool" stor compact "$work/doc.stor" "$work/compact.stor"
grep -q "^1 streams$" <("$pbtool" stor list "$work/compact.stor")
if "$pbtool" stor extract "$work/doc.stor" page1.xml "$work/x" 2>"$work/err"; then exit 1; fi
grep -q 'Stream "page1.xml" not found in the storage' "$work/err"
if "$pbtool" stor list "$work/small" 2>"$work/err"; then exit 1; fi
grep -q "File is not a storage file" "$work/err"
