#!/usr/bin/env bash
# Executions per second of every fuzz target around one small input and one
# full-size input: measure.sh BUILD_FUZZ CORPUS_ROOT [SECONDS] (the smallest
# seed of CORPUS_ROOT/TARGET, the largest of CORPUS_ROOT/full/TARGET). One process at
# a time; prints a table (target, exec/s small, exec/s full, full input size).
set -u
build=$1 corpus=$2 seconds=${3:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rate() {  # rate TARGET SEED MAXLEN: exec/s of a run from SEED alone
  rm -rf "$scratch/in" && mkdir "$scratch/in" && cp "$2" "$scratch/in/"
  "$build/fuzz/fuzz_$1" "$scratch/in" -max_total_time="$seconds" -max_len="$3" -len_control=0 \
    -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 2>&1 |
    awk '/stat::number_of_executed_units/ {n=$2} /stat::average_exec_per_sec/ {r=$2} END {print r}'
}
printf '%-16s %12s %12s %10s\n' target small/s full/s full-bytes
for f in "$build"/fuzz/fuzz_*; do
  t=${f##*/fuzz_}
  small=$(find "$corpus/$t" -maxdepth 1 -type f -printf '%s %p\n' | sort -n | awk '$1 > 2 {print $2; exit}')
  where=$corpus/full/$t; [ -n "$(ls -A "$where" 2>/dev/null)" ] || where=$corpus/$t
  large=$(find "$where" -maxdepth 1 -type f -printf '%s %p\n' | sort -n | tail -1 | cut -d' ' -f2)
  size=$(stat -c %s "$large")
  printf '%-16s %12s %12s %10s\n' "$t" "$(rate "$t" "$small" 64)" "$(rate "$t" "$large" "$size")" "$size"
done
