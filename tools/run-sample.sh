#!/usr/bin/env bash
# Runs the program of a staged installation against the lab stand-in: starts labsim on the
# sample data at the port connect.cfg names, runs the program, and stops labsim when it exits.
# --offline runs it without the stand-in, on the shipped catalogue answers of XMLSOAP/.
# usage: tools/run-sample.sh [--offline] LABSIM DIST_DIR [program arguments...]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
offline=false
if [ "${1:-}" = --offline ]; then
  offline=true
  shift
fi
labsim=${1:?labsim executable}
dist=$(cd "${2:?installation folder}" && pwd)
shift 2
if $offline; then exec "$dist/bin/photobook" "$@"; fi

journal="$dist/labsim-journal.jsonl"
# The orders the web upload page receives land in the staged installation, not in the sources.
ftp_root="$dist/labsim-ftp"
mkdir -p "$ftp_root/albums" "$ftp_root/inbox"
log=$(mktemp)
"$labsim" --data "$root/resources/labsim" --secrets "$dist/bin/secrets.cfg" --port 8089 \
  --ftp-port 2121 --ftp-root "$ftp_root" --journal "$journal" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$log"' EXIT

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
