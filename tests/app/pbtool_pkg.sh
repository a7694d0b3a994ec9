#!/usr/bin/env bash
# pbtool pkg unpack in an installation with a log mail account: a package with no entries fails
# with result 1, a damaged one with the error of result 10504; both log mails end with the
# process, which exits by itself (never aborted over the mail thread).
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
status=0
"$tool" pkg unpack "$work/empty.zip" "$work/out" >"$work/stdout" 2>"$work/err" || status=$?
test "$status" = 1
grep -qx "result 1" "$work/stdout"
grep -q '^pbtool: pkg unpack: .*empty.zip: unpacked with result 1$' "$work/err"
if grep -q "terminate" "$work/err"; then exit 1; fi
test -d "$work/out"

head -c 300 /dev/zero | tr '\0' 'x' >"$work/damaged.zip"
status=0
"$tool" pkg unpack "$work/damaged.zip" "$work/out2" >/dev/null 2>"$work/err" || status=$?
test "$status" = 1
grep -q '^pbtool: pkg unpack: Error (2) al extraer el fichero "' "$work/err"
grep -q "^10504 / " "$work/err"
if grep -q "terminate" "$work/err"; then exit 1; fi

# A template package holding its resource package: unpacked into a cache folder, whose
# resources open into the project work folder; a picture becomes an image package with its
# reduced copy.
mkdir -p "$work/res/thumbs" "$work/res/fondos" "$work/tpl/plantilles"
printf 'thumb' >"$work/res/thumbs/t1.jpg"
printf 'back' >"$work/res/fondos/f1.jpg"
printf '<album/>' >"$work/res/album.def"
"$tool" pkg zip "$work/res" "$work/tpl/classic.nvb"
printf 'id=T-7\r\nversion=3\r\n' >"$work/tpl/info.txt"
"$tool" pkg zip "$work/tpl" "$work/classic.nvt"
"$tool" pkg template "$work/classic.nvt" "$work/cache/classic" >"$work/stdout"
grep -qx "result 0" "$work/stdout"
grep -qx "id T-7" "$work/stdout"
grep -qx "version 3" "$work/stdout"
grep -q "resources .*/cache/classic/classic.nvb$" "$work/stdout"
test -f "$work/cache/classic/info.txt"

opened=$("$tool" pkg resources "$work/cache/classic/classic.nvb" fondos --definition --work "$work/base")
test "$(cat "$opened/thumbs/t1.jpg")" = thumb
test "$(cat "$opened/fondos/f1.jpg")" = back
test -f "$opened/album.def"
case "$opened" in "$work/base"*) ;; *) exit 1 ;; esac

# A 2 x 2 BMP made by hand.
printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/pic.bmp"
printf '\x00\x00\xff\x00\xff\x00\x00\x00\xff\x00\xff\x00\xff\xff\xff\x00' >>"$work/pic.bmp"
"$tool" image encode "$work/pic.bmp" "$work/pic.jpg" >/dev/null
mkdir "$work/images"
test "$("$tool" pkg reduce "$work/pic.jpg" "$work/images" --work "$work/base")" = "$work/images/pic.nvr"
"$tool" pkg list "$work/images/pic.nvr" >"$work/stdout"
grep -Eq " (ima_src|IMA_SRC)/pic\.jpg$" "$work/stdout"
grep -Eq " low/pic\.jpg$" "$work/stdout"
