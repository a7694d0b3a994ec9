#!/usr/bin/env bash
# Starts the program, checks that it is still up after two seconds (it did not fail at start-up),
# then asks it to end and checks that it does.
set -u
"$1" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "photobook exited at start-up with status $?"
  exit 1
fi
kill -TERM "$pid"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || exit 0
  sleep 0.1
done
echo "photobook did not end after SIGTERM"
kill -KILL "$pid"
exit 1
