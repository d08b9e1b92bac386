#!/usr/bin/env bash
# One fuzz campaign: campaign.sh BUILD_FUZZ CORPUS_ROOT TARGET SECONDS [JOBS [RUNS]].
# Runs fuzz_TARGET once over the full-size seeds in CORPUS_ROOT/full/TARGET,
# then over CORPUS_ROOT/TARGET for SECONDS with JOBS processes (libFuzzer's
# -jobs), or until RUNS executions when that comes first, with the longest
# input the target's full-size seeds need; failing inputs go to
# BUILD_FUZZ/artifacts/TARGET-*, the log to BUILD_FUZZ/artifacts/TARGET.log. Prints one line: target, executions,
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
# JOBS > 1: that many workers (libFuzzer's -jobs), each fuzzing on over the shared corpus for the
# whole run; unlike -fork, no process is restarted per job, which for the targets with 4 MB inputs
# would replay its share of the corpus each time. RUNS is shared out among them.
options=(-max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048
         -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1)
logs=("$log")
started=$SECONDS
if [ "$jobs" -gt 1 ]; then
  [ -n "$runs" ] && options+=(-runs=$(( (runs + jobs - 1) / jobs )))
  work=$build/artifacts/$target.jobs
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && "$build/fuzz/fuzz_$target" "$corpus/$target" -jobs="$jobs" -workers="$jobs" "${options[@]}") > "$log" 2>&1
  rc=$?
  logs=("$log" "$work"/fuzz-*.log)
else
  [ -n "$runs" ] && options+=(-runs="$runs")
  "$build/fuzz/fuzz_$target" "$corpus/$target" "${options[@]}" > "$log" 2>&1
  rc=$?
fi
elapsed=$((SECONDS - started))
# Per worker, its last status line "#N ... cov: C ft: F corp: K/.. exec/s: R" and its final
# stats; executions are summed over the workers, coverage is the widest one's.
awk -v t="$target" -v rc="$rc" -v elapsed="$elapsed" '
  FNR == 1 && line != "" { finish() }
  /^#[0-9]+/ { line = $0 }
  /stat::number_of_executed_units/ { units = $2 }
  /ERROR: libFuzzer: (timeout|out-of-memory)/ { if ($0 ~ /timeout/) timeouts++; else ooms++ }
  /ERROR: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer|libFuzzer: deadly)|runtime error:/ { crashes++ }
  function field(name,   v) { v = line; if (v !~ name) return 0; sub(".*" name, "", v); sub(/[ \/].*/, "", v); return v + 0 }
  function finish(   n) {
    n = line; sub(/^#/, "", n); sub(/[: ].*/, "", n); if (units) n = units
    total += n; if (field("cov: ") > cov) cov = field("cov: "); if (field("ft: ") > ft) ft = field("ft: ")
    if (field("corp: ") > corp) corp = field("corp: ")
    line = ""; units = 0
  }
  END {
    if (line != "") finish()
    rate = elapsed > 0 ? int(total / elapsed) : total
    printf "%-16s execs %11d  exec/s %7d  cov %5d  ft %6d  corp %7d  oom/timeout/crash %d/%d/%d  %ds  status %s\n", \
      t, total, rate, cov, ft, corp, ooms, timeouts, crashes, elapsed, rc
  }' "${logs[@]}"
grep -q "ERROR: \|SUMMARY: \|deadly signal\|Test unit written" "${logs[@]}" && rc=1
exit "$rc"
