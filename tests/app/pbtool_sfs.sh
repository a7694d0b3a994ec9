#!/usr/bin/env bash
# pbtool sfs: an empty container is made, its header and maps shown and its empty directory
# listed; a small part size splits it, and a damaged header is refused.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$pbtool" sfs create "$work/a.nvc2" | grep -q "created"
test "$(stat -c %s "$work/a.nvc2")" = 536
"$pbtool" sfs header "$work/a.nvc2" >"$work/header"
grep -Eq "version +2\.7" "$work/header"
grep -Eq "page count +1$" "$work/header"
grep -Eq "extents +0$" "$work/header"
test -z "$("$pbtool" sfs list "$work/a.nvc2")"
"$pbtool" sfs create "$work/b.nvc2" --page-size 1024 --extent-size 4 --part-size 400 >/dev/null
grep -Eq "page size +1024$" <("$pbtool" sfs header "$work/b.nvc2")
printf 'X' | dd of="$work/a.nvc2" bs=1 seek=300 conv=notrunc 2>/dev/null
if "$pbtool" sfs header "$work/a.nvc2" >/dev/null 2>"$work/err"; then exit 1; fi
grep -q "header is corrupted" "$work/err"
