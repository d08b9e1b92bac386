#!/bin/bash
# Whole processes, as users run them, against their peers: zq compile against
# GNU as on sources of the same line count, zq show against xxd -c 1, zq
# decompile against zq show of the same program, zq decompile --exact against
# the ordinary decompilation plus one compilation, zq convert of a full notepad
# listing against zq show --raw of the notepad file; and the peak memory of
# every zq run against twice its largest input plus 8 MB.
#
# Decompile and convert write to standard output like the show they are
# measured against: a file named with -o is replaced atomically, and the fsync
# before the rename costs more than the whole conversion on most disks.
#
# Each pair runs interleaved (zq, peer, zq, peer ...), RUNS times each (default
# 21), so that a change in the machine's load falls on both sides alike. When
# the machine is busy as a row starts (a load average above half its cores),
# the row takes three times as many pairs, five times above all its cores: the
# medians of more pairs stray less. The table gives the pairs, the medians,
# their ratio, the goal and whether it is met. Exit status 1 when a goal is
# missed. Usage: compare.sh [BUILD] (default build-bench, the folder that holds
# zq).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build-bench}" && pwd)"
zq="$build/zq"
runs="${RUNS:-21}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for tool in as xxd /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "compare.sh needs $tool (make bench installs it)" >&2; exit 1; }
done

source "$here/compare_inputs.sh"
make_inputs "$work" "$zq"

# run_us COMMAND...: the microseconds COMMAND takes, its output thrown away, in $took.
took=0
run_us() {
  local start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 || true
  local end=${EPOCHREALTIME/./}
  took=$((end - start))
}

cores=$(nproc 2>/dev/null || echo 1)
# pairs_now: RUNS, or more of them while the machine is busy.
pairs_now() {
  awk -v r="$runs" -v c="$cores" '{ l = $1 } END { print (l > c ? 5 * r : (l > c / 2 ? 3 * r : r)) }' /proc/loadavg
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

rows=()
missed=0
# row NAME LIMIT -- ZQ COMMAND... -- PEER COMMAND...: zq's median time at most
# LIMIT times the peer's.
row() {
  local name="$1" limit="$2"
  shift 3
  local zq_cmd=() peer_cmd=()
  while [ "$1" != "--" ]; do zq_cmd+=("$1"); shift; done
  shift
  peer_cmd=("$@")
  local zq_times=() peer_times=() i pairs
  pairs=$(pairs_now)
  run_us "${zq_cmd[@]}"; run_us "${peer_cmd[@]}"  # warm the caches
  for ((i = 0; i < pairs; i++)); do
    run_us "${zq_cmd[@]}"; zq_times+=("$took")
    run_us "${peer_cmd[@]}"; peer_times+=("$took")
  done
  local z p
  z=$(median "${zq_times[@]}")
  p=$(median "${peer_times[@]}")
  rows+=("$(awk -v n="$name" -v k="$pairs" -v z="$z" -v p="$p" -v l="$limit" 'BEGIN {
    r = z / (p > 0 ? p : 1)
    printf "%-44s %5d %9.2f ms %9.2f ms %6.2f  <= %-5.2f %s\n", n, k, z / 1000, p / 1000, r, l, r <= l ? "met" : "NOT MET"
  }')")
  awk -v z="$z" -v p="$p" -v l="$limit" 'BEGIN { exit !(z / (p > 0 ? p : 1) <= l) }' || missed=1
}

# memory NAME INPUT... -- ZQ COMMAND...: the peak resident size of one run
# against twice the largest input plus 8 MB.
memory() {
  local name="$1" largest=0 size
  shift
  while [ "$1" != "--" ]; do
    size=$(stat -c %s "$1")
    [ "$size" -gt "$largest" ] && largest=$size
    shift
  done
  shift
  local peak
  peak=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
  rows+=("$(awk -v n="$name" -v k="$peak" -v b="$largest" 'BEGIN {
    limit = (2 * b + 8 * 1048576) / 1024; r = k / limit
    printf "%-44s %5d %9.2f MB %9.2f MB %6.2f  <= %-5.2f %s\n", n, 1, k / 1024, limit / 1024, r, 1, r <= 1 ? "met" : "NOT MET"
  }')")
  awk -v k="$peak" -v b="$largest" 'BEGIN { exit !(k <= (2 * b + 8 * 1048576) / 1024) }' || missed=1
}

w="$work"
# Compile: the same line count on both sides, so a time ratio of at most 1 is
# at least as many lines per second.
for mix in code comments mixed; do
  for lines in 100k 1m; do
    row "compile $lines $mix vs as" 1.00 -- \
      "$zq" compile "$w/$mix-$lines.zql" -o "$w/out.zqp" -- as --64 -o "$w/out.o" "$w/$mix-$lines.s"
  done
done
row "show (UTF-8) vs xxd -c 1" 0.80 -- "$zq" show "$w/prog.zqp" -- xxd -c 1 "$w/prog.zqp"
row "show --raw vs xxd -c 1" 0.80 -- "$zq" show "$w/prog.zqp" --raw -- xxd -c 1 "$w/prog.zqp"
row "show --html vs xxd -c 1" 0.80 -- "$zq" show "$w/prog.zqp" --html -- xxd -c 1 "$w/prog.zqp"
row "show --html --raw vs xxd -c 1" 0.80 -- "$zq" show "$w/prog.zqp" --html --raw -- xxd -c 1 "$w/prog.zqp"
row "decompile (UTF-8) vs show (UTF-8)" 1.20 -- "$zq" decompile "$w/prog.zqp" -- "$zq" show "$w/prog.zqp"
row "decompile --raw vs show --raw" 1.20 -- "$zq" decompile "$w/prog.zqp" --raw -- "$zq" show "$w/prog.zqp" --raw
# The exact text is the ordinary one checked by one compilation: its peer is
# the ordinary decompilation followed by a compilation of the exact text.
"$zq" decompile "$w/prog.zqp" --exact --raw >"$w/exact.zql" 2>/dev/null || true
row "decompile --exact vs decompile + compile" 1.10 -- "$zq" decompile "$w/prog.zqp" --exact --raw -- \
  bash -c '"$1" decompile "$2" --raw && "$1" compile "$3" -o -' - "$zq" "$w/prog.zqp" "$w/exact.zql"
row "convert N (UTF-8 listing) vs show --raw" 1.50 -- "$zq" convert "$w/note.txt" --kind N -o - -- \
  "$zq" show "$w/note.zqn" --raw
row "convert N (raw listing) vs show --raw" 1.50 -- "$zq" convert "$w/note.raw" --kind N -o - -- \
  "$zq" show "$w/note.zqn" --raw

for mix in code comments mixed; do
  for lines in 100k 1m; do
    memory "memory: compile $lines $mix" "$w/$mix-$lines.zql" -- "$zq" compile "$w/$mix-$lines.zql" -o "$w/out.zqp"
  done
done
for mode in "" --raw --html; do
  memory "memory: show ${mode:-(UTF-8)}" "$w/prog.zqp" -- "$zq" show "$w/prog.zqp" $mode
done
memory "memory: decompile (UTF-8)" "$w/prog.zqp" -- "$zq" decompile "$w/prog.zqp"
memory "memory: decompile -o" "$w/prog.zqp" -- "$zq" decompile "$w/prog.zqp" -o "$w/out.zql"
memory "memory: show of the notepad" "$w/note.zqn" -- "$zq" show "$w/note.zqn"
memory "memory: convert N (UTF-8 listing)" "$w/note.txt" -- "$zq" convert "$w/note.txt" --kind N -o "$w/out.zqn"
memory "memory: convert N (raw listing)" "$w/note.raw" -- "$zq" convert "$w/note.raw" --kind N -o "$w/out.zqn"

echo
echo "medians of the pairs of runs each row names ($runs, more when the machine was busy: load average" \
  "$(cut -d' ' -f1-3 /proc/loadavg) on $cores cores at the end); memory: one run, peak resident size"
printf '%-44s %5s %12s %12s %6s  %-8s %s\n' run pairs "zq" "peer" ratio goal met
for r in "${rows[@]}"; do echo "$r"; done
exit "$missed"
