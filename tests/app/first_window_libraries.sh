#!/usr/bin/env bash
# The program on the sample installation shows its first window on an X server without loading
# the browser engine, the PDF library, Qt Network or OpenGL: they wait for the first window that
# needs them.
# usage: first_window_libraries.sh PROGRAM WEB_MODULE RESOURCES
set -eu
program=$1
module=$2
resources=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
cp "$program" "$module" "$resources/connect.cfg" "$resources/secrets.cfg" "$work/bin/"
cp -r "$resources/XMLSOAP" "$work/bin/"
cp -r "$resources/recursos" "$work/"
HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache \
  QT_QPA_PLATFORM=xcb timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
  env LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$work/bin/$(basename "$program")" \
  --exit-at-first-window >/dev/null 2>&1 || {
  echo "the program showed no window" >&2
  exit 1
}
loaded=$(cat "$work"/loader.* | sed -n 's/.*file=\([^ ]*\) .*generating link map.*/\1/p')
late='libQt6(WebEngine|Pdf|Quick|Qml|Network)|libGLX_mesa|xcb-glx-integration'
if grep -Eq "$late" <<<"$loaded"; then
  echo "loaded before the first window:" >&2
  grep -E "$late" <<<"$loaded" >&2
  exit 1
fi
echo "$(wc -l <<<"$loaded") shared objects loaded by the first window"
