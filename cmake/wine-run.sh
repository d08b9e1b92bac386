#!/bin/sh
# Runs a Windows program of the cross build under wine. Wine leaves processes of its own behind (its
# server and services), which would inherit the caller's output pipes and hold them open long after
# the program ended, so that a test discovery reading them waits out its time limit. The program's
# output goes through files instead, handed on when it has ended.
#
# On a loaded machine wine now and then ends at once, with a failing status and not a byte written,
# before the program has started (every test program writes its banner first). Such a run is started
# again, twice at most, and said so on stderr with wine's status.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
tries=0
while :; do
  wine "$@" >"$out" 2>"$err"
  status=$?
  tries=$((tries + 1))
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$tries" -ge 3 ]; then break; fi
  echo "wine-run: $1 did not start (wine ended with status $status, nothing written); starting it again" >&2
done
cat "$out"
cat "$err" >&2
exit $status
