#!/bin/sh
# Runs a Windows program of the cross build under wine. Wine leaves processes of its own behind (its
# server and services), which would inherit the caller's output pipes and hold them open long after
# the program ended, so that a test discovery reading them waits out its time limit. The program's
# output goes through files instead, handed on when it has ended.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
wine "$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
exit $status
