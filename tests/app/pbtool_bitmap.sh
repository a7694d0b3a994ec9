#!/usr/bin/env bash
# pbtool bitmap: a hand-made 3 x 2 picture is turned, flipped, downsampled, filtered and stretched;
# turning left and back right gives the picture back; bad arguments are refused.
set -eu
pbtool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 24-bit BMP: file header, 40-byte info header, two rows of three pixels padded to 12 bytes.
printf 'BM\x4e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x03\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x18\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/in.bmp"
printf '\x00\x00\xff\x00\xff\x00\xff\x00\x00\x00\x00\x00\xff\xff\xff\x80\x80\x80\x00\x00\x00\x00\x00\x00' >>"$work/in.bmp"
"$pbtool" image encode "$work/in.bmp" "$work/in.png" >/dev/null
"$pbtool" bitmap rotate left "$work/in.png" "$work/l.png" | grep -q "l.png: 2 x 3"
"$pbtool" bitmap rotate right "$work/l.png" "$work/back.png" | grep -q "back.png: 3 x 2"
"$pbtool" bitmap flip horizontal "$work/in.png" "$work/h.png" >/dev/null
"$pbtool" bitmap flip horizontal "$work/h.png" "$work/hh.png" >/dev/null
cmp "$work/back.png" "$work/hh.png"
"$pbtool" bitmap rotate 180 "$work/in.png" "$work/r.png" | grep -q "r.png: 3 x 2"
"$pbtool" bitmap downsample 1 1 "$work/in.png" "$work/d.png" | grep -q "d.png: 1 x 1"
"$pbtool" bitmap convolve 0,-1,0,-1,5,-1,0,-1,0 1 "$work/in.png" "$work/c.png" | grep -q "c.png: 3 x 2"
"$pbtool" bitmap stretch 30 20 lanczos "$work/in.png" "$work/s.png" | grep -q "s.png: 30 x 20"
if "$pbtool" bitmap convolve 1,1,1,1,1,1,1,1,1 0 "$work/s.png" "$work/z.png" 2>"$work/err"; then exit 1; fi
grep -q "Division by zero" "$work/err"
test ! -e "$work/z.png"
if "$pbtool" bitmap stretch 5 5 bogus "$work/in.png" "$work/x.png" 2>/dev/null; then exit 1; fi
if "$pbtool" bitmap downsample 9 9 "$work/in.png" "$work/x.png" 2>/dev/null; then exit 1; fi
exit 0
