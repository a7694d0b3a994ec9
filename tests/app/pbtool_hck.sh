#!/usr/bin/env bash
# pbtool hck and the formats HCK, JNG, MNG and JPEG 2000 through pbtool image: bytes survive a
# pack and unpack; a picture goes BMP -> HCK -> JNG -> JP2 -> PNG; an MNG's second picture is
# read; damaged files are refused with the formats' texts and leave no output.
set -eu
pbtool="$1"
mng="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 5000 "$0" >"$work/raw"
printf 'AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABCCCDE' >>"$work/raw"
"$pbtool" hck pack "$work/raw" "$work/raw.pk" | grep -q "packed into"
"$pbtool" hck unpack "$work/raw.pk" "$work/back" | grep -q "unpacked from"
cmp "$work/raw" "$work/back"
if "$pbtool" hck unpack "$work/raw" "$work/x" 2>"$work/err"; then exit 1; fi
grep -q "Unable to decompress" "$work/err"
test ! -e "$work/x"

# 24-bit BMP: 3 x 2 pixels.
printf 'BM\x4e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x18\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/in.bmp"
printf '\x00\x00\xff\x00\xff\x00\xff\x00\x00\x00\x00\x00\xff\xff\xff\x80\x80\x80\x00\x00\x00\x00\x00\x00' >>"$work/in.bmp"
"$pbtool" image encode "$work/in.bmp" "$work/p.hck" | grep -q "p.hck: THckImage, 3x2"
"$pbtool" image encode "$work/p.hck" "$work/p.jng" | grep -q "p.jng: TJNGImage, 3x2"
"$pbtool" image encode "$work/p.jng" "$work/p.jp2" | grep -q "p.jp2: TJ2KImage, 3x2"
"$pbtool" image decode "$work/p.jp2" "$work/p.png" | grep -q "stored 3x2, decoded 3x2"
"$pbtool" image decode "$mng" "$work/m.png" --page 1 | grep -q "TMNGImage, stored 4x3, decoded 4x3, page 2 of 2"
head -c 60 "$work/p.jng" >"$work/cut.jng"
if "$pbtool" image decode "$work/cut.jng" "$work/x.png" 2>"$work/err"; then exit 1; fi
grep -q "Image file is corrupted" "$work/err"
test ! -e "$work/x.png"
exit 0
