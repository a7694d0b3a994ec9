#!/usr/bin/env bash
# pbtool pkg unpack in an installation with a log mail account: a package with no entries gives
# result 1, a damaged one the error of result 10504; both log mails end with the process, which
# exits by itself (never aborted over the mail thread).
set -eu
pbtool="$1"
resources="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln "$pbtool" "$work/bin/pbtool" 2>/dev/null || cp "$pbtool" "$work/bin/pbtool"
cp "$resources/connect.cfg" "$resources/secrets.cfg" "$work/bin/"
tool="$work/bin/pbtool"

# The end-of-central-directory record alone: a zip archive without entries.
printf 'PK\005\006\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000' >"$work/empty.zip"
"$tool" pkg unpack "$work/empty.zip" "$work/out" >"$work/stdout" 2>"$work/err"
grep -qx "result 1" "$work/stdout"
test -d "$work/out"

head -c 300 /dev/zero | tr '\0' 'x' >"$work/damaged.zip"
status=0
"$tool" pkg unpack "$work/damaged.zip" "$work/out2" >/dev/null 2>"$work/err" || status=$?
test "$status" = 1
grep -q '^pbtool: Error (2) al extraer el fichero "' "$work/err"
grep -q "^10504 / " "$work/err"
if grep -q "terminate" "$work/err"; then exit 1; fi
