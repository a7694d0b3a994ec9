#!/usr/bin/env bash
# A tool that needs no window starts without Qt: none of its libraries is Qt's.
set -eu
if ldd "$1" | grep -q 'libQt6'; then
  echo "$1 loads Qt:" >&2
  ldd "$1" | grep 'libQt6' >&2
  exit 1
fi
