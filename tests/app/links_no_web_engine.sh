#!/usr/bin/env bash
# The program starts without the browser engine and the PDF library: neither (nor Qt Quick and
# QML, which the engine brings, nor Qt Network, which only the engine's pages need) is among the
# libraries its start loads; the web module beside it loads them on first use.
# usage: links_no_web_engine.sh PROGRAM WEB_MODULE
set -eu
program=$1
module=$2
heavy='libQt6(WebEngine|Pdf|Quick|Qml|Network)'
if ldd "$program" | grep -Eq "$heavy"; then
  echo "$program loads at its start:" >&2
  ldd "$program" | grep -E "$heavy" >&2
  exit 1
fi
test "$(dirname "$module")" = "$(dirname "$program")" -a -f "$module" || {
  echo "no web module $module beside $program" >&2
  exit 1
}
readelf -d "$module" | grep -q 'NEEDED.*libQt6WebEngineWidgets' || {
  echo "$module does not bring the browser engine" >&2
  exit 1
}
