#!/bin/bash
# zq show --raw on a 100-page program file against xxd -c 1 on the same file:
# zq writes a line per cell (about 330 kB), xxd a line per byte (about 680 kB);
# zq should be no slower.
set -euo pipefail
build="$1"
zq="$build/zq"
runs="${RUNS:-200}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Start page 0, then 10000 cells of random bytes with mark 0.
{
  printf '00'
  head -c 10000 /dev/urandom | od -An -v -tx1 | tr -s ' ' '\n' | grep . | sed 's/$/00/'
} | xxd -r -p >"$work/prog.zqp"
size=$(stat -c %s "$work/prog.zqp")
[ "$size" = 20001 ] || { echo "fixture is $size bytes, not 20001" >&2; exit 1; }

# measure: milliseconds for $runs runs of a command.
source "$(dirname "$0")/measure.sh"

"$zq" show "$work/prog.zqp" --raw >"$work/zq.txt"
xxd -c 1 "$work/prog.zqp" >"$work/xxd.txt"
echo "lines: zq show $(grep -c '' "$work/zq.txt"), xxd -c 1 $(grep -c '' "$work/xxd.txt")"

zq_ms=$(measure "$zq" show "$work/prog.zqp" --raw)
xxd_ms=$(measure xxd -c 1 "$work/prog.zqp")
echo "$runs runs: zq show --raw ${zq_ms} ms, xxd -c 1 ${xxd_ms} ms"
awk -v z="$zq_ms" -v x="$xxd_ms" 'BEGIN { printf "ratio zq/xxd: %.2f (%s)\n", z / x, z <= x ? "zq is as fast or faster" : "zq is slower" }'
