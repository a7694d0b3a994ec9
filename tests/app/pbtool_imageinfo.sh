#!/usr/bin/env bash
# pbtool image info and thumb: a JPEG made from a hand-made 2 x 2 BMP gets its EXIF date and camera from the
# exiv2 command; info shows them, thumb writes thumbnails in proportion.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 24-bit BMP: file header, 40-byte info header, two rows of two pixels padded to 8 bytes.
printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/in.bmp"
printf '\x00\x00\xff\x00\xff\x00\x00\x00\xff\x00\xff\x00\xff\xff\xff\x00' >>"$work/in.bmp"
"$pbtool" image info "$work/in.bmp" | grep -q "^size: 2x2$"
"$pbtool" image thumb "$work/in.bmp" "$work/photo.jpg" 400 | grep -q "^2x2 -> 400x400$"
exiv2 -M"set Exif.Photo.DateTimeOriginal 2021:07:14 09:30:05" -M"set Exif.Image.Model PB-Cam 7" \
  "$work/photo.jpg"
"$pbtool" image info "$work/photo.jpg" >"$work/info"
grep -q "^date: 2021-07-14 09:30:05$" "$work/info"
grep -q "^camera: PB-Cam 7$" "$work/info"
grep -q "^size: 400x400$" "$work/info"
grep -q "^profile: no$" "$work/info"
"$pbtool" image thumb "$work/photo.jpg" "$work/t.png" 250 | grep -q "^400x400 -> 250x250$"
"$pbtool" image info "$work/t.png" | grep -q "^size: 250x250$"
if "$pbtool" image thumb "$work/photo.jpg" "$work/t.png" 0 2>/dev/null; then exit 1; fi
if "$pbtool" image info "$work/missing.jpg" 2>/dev/null; then exit 1; fi
# A file cut inside its header has no size to report.
head -c 10 "$work/t.png" >"$work/cut.png"
if "$pbtool" image info "$work/cut.png" 2>"$work/error"; then exit 1; fi
grep -q "Picture header is truncated" "$work/error"
