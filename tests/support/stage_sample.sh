#!/usr/bin/env bash
# Stages the sample installation into a fresh DIST as `make run` does: the build's installation
# rules (bin/ with connect.cfg, secrets.cfg and XMLSOAP/, recursos/ beside it), then
# tools/stage-sample.sh through PBTOOL.
# usage: tests/support/stage_sample.sh PBTOOL DIST
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
pbtool=${1:?pbtool executable}
dist=${2:?installation folder}
rm -rf "$dist"
mkdir -p "$dist/bin"
cp "$root/resources/connect.cfg" "$root/resources/secrets.cfg" "$dist/bin/"
cp -r "$root/resources/XMLSOAP" "$dist/bin/XMLSOAP"
cp -r "$root/resources/recursos" "$dist/recursos"
exec bash "$root/tools/stage-sample.sh" "$pbtool" "$dist"
