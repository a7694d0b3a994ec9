#!/bin/sh
# Runs one test process in a home folder of its own: the program keeps its per-user folders
# under the home folder, and tests that run side by side must not share them.
home=$(mktemp -d "${TMPDIR:-/tmp}/pbhome-XXXXXX") || exit 1
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$home" "$@"
status=$?
rm -rf "$home"
exit $status
