# Sourced by the compare scripts. measure COMMAND...: the milliseconds that
# $runs runs of COMMAND take, its output thrown away.
measure() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
