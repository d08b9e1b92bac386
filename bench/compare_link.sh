#!/bin/bash
# zq read of all 100 program pages and zq write of them back, through a
# pseudo-terminal to zqsim emulating the line time, at 57600 bit/s with the
# read and write periods at 1 ms, against the time the same bytes need on the
# line. Goal: at most 1.2 times the line time.
#
# Bytes on the line (10 bits each; frames of 8 bytes plus payload):
#   identification  6 requests of 8 bytes, 6 replies of 8 bytes + zqsim's texts
#                   (46 bytes in all), at 9600;  speed switch 9 + 8 bytes at 9600
#   read            100 x (select 9 + 8, read 8 + 108), speed back 9 + 8, at 57600
#   write           lock 8 + 8 and poll 8 + 8, 100 x (select 9 + 8, write 108 + 8),
#                   save 8 + 8 with two polls, unlock 8 + 8 and poll, speed back 9 + 8
set -euo pipefail
build="$1"
zq="$build/zq"
zqsim="$build/zqsim"
work="$(mktemp -d)"
fifo="$work/sim-stdin"
mkfifo "$fifo"
sim_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  [ -n "$sim_pid" ] && wait "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$zqsim" --line-time <"$fifo" >"$work/sim.out" &
sim_pid=$!
exec 3>"$fifo"  # zqsim serves until this closes
for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
device="$(head -1 "$work/sim.out")"
[ -n "$device" ] || { echo "zqsim did not start" >&2; exit 1; }

printf '[Port]\r\nSpeed=57600\r\nPRead=1\r\nPWrite=1\r\n' >"$work/zq.ini"
link=(--device "$device" --net 0 --profile "$work/zq.ini")

# Milliseconds of one run; the run must succeed.
measure() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

read_ms=$(measure "$zq" read --kind P -o "$work/all.zqp" "${link[@]}")
write_ms=$(measure "$zq" write "$work/all.zqp" "${link[@]}")
size=$(stat -c %s "$work/all.zqp")
[ "$size" = 20001 ] || { echo "the program read is $size bytes, not 20001" >&2; exit 1; }

awk -v r="$read_ms" -v w="$write_ms" 'BEGIN {
  slow = (6 * 8 + 6 * 8 + 46 + 9 + 8) * 10 / 9600 * 1000
  readLine = slow + (100 * (17 + 116) + 17) * 10 / 57600 * 1000
  writeLine = slow + (32 + 100 * (17 + 116) + 16 + 32 + 32 + 17) * 10 / 57600 * 1000
  printf "read 100 pages:  %d ms, line time %.0f ms, ratio %.2f\n", r, readLine, r / readLine
  printf "write 100 pages: %d ms, line time %.0f ms, ratio %.2f\n", w, writeLine, w / writeLine
  worst = (r / readLine > w / writeLine) ? r / readLine : w / writeLine
  printf "goal at most 1.20: %s\n", worst <= 1.2 ? "met" : "MISSED"
}'
