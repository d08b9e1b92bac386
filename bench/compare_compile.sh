#!/bin/bash
# zq compile on a source that fills all 10000 cells (5000 lines: commands with
# operands, labels used before and after their definition, data lines) against
# GNU as on 5000 lines of simple x86 instructions of the same shape (labels,
# jumps forward and backward, data). Goal: zq compiles at least as many lines
# per second as as assembles.
set -euo pipefail
build="$1"
zq="$build/zq"
runs="${RUNS:-50}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v as >/dev/null || { echo "GNU as is not installed (package binutils)" >&2; exit 1; }

# The same text as bench_compile.cpp: 500 groups of 10 lines, 20 cells each.
awk 'BEGIN {
  for (n = 0; n < 500; n++) {
    p = n > 0 ? n - 1 : 0
    printf "G%d: RM1\r\n\tP M 12\r\n\tGOTO H%d\r\n\tPGOTO G%d\r\n\t.DB 1, 2\r\n", n, n, p
    printf "\tM0\r\n\tF L0 G%d\r\n\t.NUM 4321\r\n\t.DA H%d ; address for later\r\n", n, n
    printf "H%d: R/S\r\n", n
  }
}' >"$work/full.zql"
awk 'BEGIN {
  print ".text"
  for (n = 0; n < 500; n++) {
    p = n > 0 ? n - 1 : 0
    printf "G%d: movl $1, %%eax\n\taddl $12, %%ebx\n\tjmp H%d\n\tjmp G%d\n\t.byte 1, 2\n", n, n, p
    printf "\tincl %%ecx\n\tloop G%d\n\tmovl $4321, %%edx\n\t.long H%d # address for later\n", n, n
    printf "H%d: ret\n", n
  }
}' >"$work/full.s"

# The fixture must compile without messages and fill memory.
"$zq" compile "$work/full.zql" -o "$work/full.zqp" >/dev/null
size=$(stat -c %s "$work/full.zqp")
[ "$size" = 20001 ] || { echo "program is $size bytes, not 20001" >&2; exit 1; }
as --64 -o "$work/full.o" "$work/full.s"
zq_lines=$(grep -c '' "$work/full.zql")
as_lines=$(grep -c '' "$work/full.s")

# measure: milliseconds for $runs runs of a command.
source "$(dirname "$0")/measure.sh"

zq_ms=$(measure "$zq" compile "$work/full.zql" -o "$work/full.zqp")
as_ms=$(measure as --64 -o "$work/full.o" "$work/full.s")
echo "$runs runs: zq compile ($zq_lines lines) ${zq_ms} ms, as ($as_lines lines) ${as_ms} ms"
awk -v z="$zq_ms" -v a="$as_ms" -v zl="$zq_lines" -v al="$as_lines" -v r="$runs" 'BEGIN {
  zr = zl * r / (z > 0 ? z : 1) * 1000; ar = al * r / (a > 0 ? a : 1) * 1000
  verdict = (zr >= ar) ? "zq is as fast or faster" : "zq is slower"
  printf "lines per second: zq %.0f, as %.0f; ratio zq/as %.2f (%s)\n", zr, ar, zr / ar, verdict
}'
