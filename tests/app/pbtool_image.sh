#!/usr/bin/env bash
# pbtool image: a hand-made 2 x 2 BMP goes to JPEG, PNG and back, each step through the raster
# formats; a TIFF target is refused.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 24-bit BMP: file header, 40-byte info header, two rows of two pixels padded to 8 bytes.
printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/in.bmp"
printf '\x00\x00\xff\x00\xff\x00\x00\x00\xff\x00\xff\x00\xff\xff\xff\x00' >>"$work/in.bmp"
"$pbtool" image encode "$work/in.bmp" "$work/a.jpg" --quality 80 | grep -q "in.bmp: TdtpBmpFormat, stored 2x2, decoded 2x2"
"$pbtool" image decode "$work/a.jpg" "$work/a.png" --max 100x100 | grep -q "a.jpg: TdtpJpgFormat, stored 2x2, decoded 2x2"
"$pbtool" image decode "$work/a.png" "$work/b.png" | grep -q "b.png: TdtpPngFormat, 2x2"
if "$pbtool" image encode "$work/a.png" "$work/a.tif" >/dev/null 2>"$work/err"; then exit 1; fi
grep -q 'Cannot save format ".tif"' "$work/err"
