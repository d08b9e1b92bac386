#!/bin/bash
# Whole-process comparisons: runs every bench/compare_*.sh with the build folder
# that holds zq and zqsim (default: build-bench).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build-bench}" && pwd)"
for script in "$here"/compare_*.sh; do
  [ -e "$script" ] || continue
  echo "== $(basename "$script" .sh | sed 's/^compare_//')"
  bash "$script" "$build"
done
