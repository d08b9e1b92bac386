#!/usr/bin/env bash
# One fuzz campaign: campaign.sh BUILD_FUZZ CORPUS_ROOT TARGET SECONDS [JOBS [RUNS]].
# Runs fuzz_TARGET once over the full-size seeds in CORPUS_ROOT/full/TARGET,
# then over CORPUS_ROOT/TARGET for SECONDS with JOBS processes (libFuzzer's
# -fork), or until RUNS executions when that comes first, with the longest input the target's full-size seeds need; failing inputs go to BUILD_FUZZ/artifacts/TARGET-*, the log to
# BUILD_FUZZ/artifacts/TARGET.log. Prints one line: target, executions,
# exec/s, coverage, features, corpus, crashes/time-outs/out-of-memory.
# Exit status 1 when anything failed.
set -u
build=$1 corpus=$2 target=$3 seconds=$4 jobs=${5:-1} runs=${6:-}
# Absolute paths: the targets for zq and zqsim work in a scratch folder of their own.
build=$(cd "$build" && pwd) corpus=$(mkdir -p "$corpus" && cd "$corpus" && pwd)
case $target in
  compile | render | show | document | document_files) max_len=4194400 ;;  # a 4 MB source, a full notepad
  read_dialog) max_len=1048576 ;;   # the replies of a whole notepad read
  write_dialog | zqsim) max_len=600000 ;;
  convert) max_len=1048576 ;;       # the listing of a full notepad
  decompile) max_len=20100 ;;       # a 100-page program
  *) max_len=65536 ;;
esac
mkdir -p "$build/artifacts" "$corpus/$target"
ZQ_FUZZ_SCRATCH=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/zq-fuzz-campaign-XXXXXX")
export ZQ_FUZZ_SCRATCH
trap 'rm -rf "$ZQ_FUZZ_SCRATCH"' EXIT
log=$build/artifacts/$target.log
# The full-size seeds once (they must pass as every input does), then the campaign.
if [ -d "$corpus/full/$target" ] && [ -n "$(ls -A "$corpus/full/$target")" ]; then
  if ! "$build/fuzz/fuzz_$target" -runs=0 -max_len="$max_len" -timeout=60 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$target-full-" "$corpus/full/$target" > "$build/artifacts/$target-full.log" 2>&1; then
    echo "$target: a full-size seed failed (see $build/artifacts/$target-full.log)"
    exit 1
  fi
fi
fork=()
[ "$jobs" -gt 1 ] && fork=(-fork="$jobs")
[ -n "$runs" ] && fork+=(-runs="$runs")
"$build/fuzz/fuzz_$target" "$corpus/$target" "${fork[@]}" -max_total_time="$seconds" -max_len="$max_len" \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
  > "$log" 2>&1
rc=$?
# The last status line: "#N: cov: C ft: F corp: K exec/s: R oom/timeout/crash: a/b/c" (fork),
# or "#N DONE cov: C ft: F corp: K/.. lim: L exec/s: R" (one process).
awk -v t="$target" -v rc="$rc" '
  /^#[0-9]+/ { line = $0 }
  /stat::number_of_executed_units/ { units = $2 }
  END {
    n = line; sub(/^#/, "", n); sub(/[: ].*/, "", n); if (units) n = units
    cov = line; sub(/.*cov: /, "", cov); sub(/ .*/, "", cov)
    ft = line; sub(/.*ft: /, "", ft); sub(/ .*/, "", ft)
    corp = line; sub(/.*corp: /, "", corp); sub(/ .*/, "", corp)
    rate = line; sub(/.*exec\/s:? /, "", rate); sub(/ .*/, "", rate)
    # In fork mode the rate over the whole run: executions by seconds.
    if (line ~ / time: [0-9]+s/) { t2 = line; sub(/.* time: /, "", t2); sub(/s.*/, "", t2); if (t2 > 0) rate = int(n / t2) }
    bad = "0/0/0"; if (line ~ /oom\/timeout\/crash/) { bad = line; sub(/.*oom\/timeout\/crash: /, "", bad); sub(/ .*/, "", bad) }
    printf "%-16s execs %11s  exec/s %7s  cov %5s  ft %6s  corp %7s  oom/timeout/crash %s  status %s\n", t, n, rate, cov, ft, corp, bad, rc
  }' "$log"
grep -q "ERROR: \|SUMMARY: \|deadly signal\|Test unit written" "$log" && rc=1
exit "$rc"
