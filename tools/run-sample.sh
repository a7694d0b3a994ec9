#!/usr/bin/env bash
# Runs the program of a staged installation against the lab stand-in: starts labsim on the
# sample data over https (under the certificate tools/stage-sample.sh made), runs the program,
# and stops labsim when it exits.
# --offline runs it without the stand-in, on the shipped catalogue answers of XMLSOAP/;
# --batch turns the installation's batch mode on for the run, over the product packages of
# DIST_DIR/batch/, with its output in DIST_DIR/batch-output/.
# --port N and --ftp-port N put the stand-in's web services and FTP side on other ports than
# 8089 and 2121; the installation's connect.cfg and style.txt point at them for the run.
# Files changed for a run are put back when it ends.
# usage: tools/run-sample.sh [--offline|--batch] [--port N] [--ftp-port N] LABSIM DIST_DIR
#        [program arguments...]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=full
port=8089
ftp_port=2121
while [ $# -gt 0 ]; do
  case "$1" in
    --offline | --batch) mode=${1#--} && shift ;;
    --port | --ftp-port)
      case "${2:-}" in
        '' | *[!0-9]*) echo "run-sample: $1 takes a port number" >&2 && exit 2 ;;
      esac
      if [ "$1" = --port ]; then port=$2; else ftp_port=$2; fi
      shift 2
      ;;
    *) break ;;
  esac
done
labsim=${1:?labsim executable}
dist=$(cd "${2:?installation folder}" && pwd)
shift 2
if [ "$mode" = offline ]; then exec "$dist/bin/photobook" "$@"; fi

connect="$dist/bin/connect.cfg"
style="$dist/recursos/style.txt"
changed=()
# Keeps the file as it was, to be put back when the run ends.
keep() {
  cp "$1" "$1.run-sample"
  changed+=("$1")
}
restore() {
  for file in "${changed[@]}"; do mv -f "$file.run-sample" "$file"; done
}
# What a run that was killed left changed is put back first.
for file in "$connect" "$style"; do
  if [ -f "$file.run-sample" ]; then mv -f "$file.run-sample" "$file"; fi
done
# The batch mode is the installation's own setting: on for this run.
if [ "$mode" = batch ]; then
  keep "$connect"
  mkdir -p "$dist/batch-output"
  sed -i -e 's|^ON=0|ON=1|' \
    -e "s|^FORMAT=PDF|FORMAT=PDF\r\nDIRSCAN=$dist/batch\r\nDIROUTPUT=$dist/batch-output|" \
    "$connect"
fi
if [ "$port" != 8089 ]; then
  for file in "$connect" "$style"; do
    if [ ! -f "$file.run-sample" ]; then keep "$file"; fi
    sed -i -e "s|127\.0\.0\.1:8089|127.0.0.1:$port|g" -e "s|localhost:8089|localhost:$port|g" "$file"
  done
fi

journal="$dist/labsim-journal.jsonl"
# The orders the web upload page receives land in the staged installation, not in the sources.
ftp_root="$dist/labsim-ftp"
mkdir -p "$ftp_root/albums" "$ftp_root/inbox"
tls=()
if [ -f "$dist/bin/lab-certificate.pem" ] && [ -f "$dist/labsim-tls/key.pem" ]; then
  tls=(--tls-cert "$dist/bin/lab-certificate.pem" --tls-key "$dist/labsim-tls/key.pem")
fi
log=$(mktemp)
"$labsim" --data "$root/resources/labsim" --secrets "$dist/bin/secrets.cfg" --port "$port" \
  --ftp-port "$ftp_port" --ftp-root "$ftp_root" --journal "$journal" "${tls[@]}" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$log"; restore' EXIT

for _ in $(seq 50); do
  grep -q '^listening ' "$log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if grep -q '^listening ' "$log"; then
  echo "lab stand-in $(head -n 1 "$log")${tls:+ (https)}, journal in $journal"
else
  echo "warning: the lab stand-in did not start; the program runs without it:" >&2
  cat "$log" >&2
fi

"$dist/bin/photobook" "$@"
