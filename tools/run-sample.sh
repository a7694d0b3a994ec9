#!/usr/bin/env bash
# Runs the program of a staged installation against the lab stand-in: starts labsim on the
# sample data at the port connect.cfg names, runs the program, and stops labsim when it exits.
# --offline runs it without the stand-in, on the shipped catalogue answers of XMLSOAP/;
# --batch turns the installation's batch mode on for the run, over the product packages of
# DIST_DIR/batch/, with its output in DIST_DIR/batch-output/.
# usage: tools/run-sample.sh [--offline|--batch] LABSIM DIST_DIR [program arguments...]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=full
case "${1:-}" in
  --offline | --batch) mode=${1#--} && shift ;;
esac
labsim=${1:?labsim executable}
dist=$(cd "${2:?installation folder}" && pwd)
shift 2
if [ "$mode" = offline ]; then exec "$dist/bin/photobook" "$@"; fi

connect="$dist/bin/connect.cfg"
# The batch mode is the installation's own setting: on for this run, put back afterwards.
restore() { if [ -f "$connect.full" ]; then mv -f "$connect.full" "$connect"; fi; }
if [ "$mode" = batch ]; then
  cp "$connect" "$connect.full"
  mkdir -p "$dist/batch-output"
  sed -e 's|^ON=0|ON=1|' \
    -e "s|^FORMAT=PDF|FORMAT=PDF\r\nDIRSCAN=$dist/batch\r\nDIROUTPUT=$dist/batch-output|" \
    "$connect.full" >"$connect"
fi

journal="$dist/labsim-journal.jsonl"
# The orders the web upload page receives land in the staged installation, not in the sources.
ftp_root="$dist/labsim-ftp"
mkdir -p "$ftp_root/albums" "$ftp_root/inbox"
log=$(mktemp)
"$labsim" --data "$root/resources/labsim" --secrets "$dist/bin/secrets.cfg" --port 8089 \
  --ftp-port 2121 --ftp-root "$ftp_root" --journal "$journal" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$log"; restore' EXIT

for _ in $(seq 50); do
  grep -q '^listening ' "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if grep -q '^listening ' "$log"; then
  echo "lab stand-in $(head -n 1 "$log"), journal in $journal"
else
  echo "warning: the lab stand-in did not start; the program runs without it:" >&2
  cat "$log" >&2
fi

"$dist/bin/photobook" "$@"
