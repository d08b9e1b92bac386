#!/usr/bin/env bash
# The Win32 serial device, run: zq.exe under wine reads every kind from zqsim
# (the Linux program) and writes every writable kind into it, through COMn
# mapped onto zqsim's pseudo-terminal in a wine prefix of its own; the files
# are compared with zqsim's dumps.
#
# usage: serial-through-wine.sh ZQ_EXE ZQSIM FOLDER
#   FOLDER holds the wine prefix (made once) and the files of the last run.
set -euo pipefail

zq_exe=$(realpath "$1")
zqsim=$(realpath "$2")
folder=$(realpath -m "$3")
port=5
first_group=1000  # a stretch of the notepad, so that the run stays short
last_group=1255

export WINEPREFIX="$folder/wineprefix" WINEDEBUG=${WINEDEBUG:--all}
mkdir -p "$folder"
if [ ! -d "$WINEPREFIX/dosdevices" ]; then
  wineboot --init >/dev/null 2>&1 || { echo "wineboot could not make $WINEPREFIX"; exit 1; }
fi
# The wine server stays between the programs (by default it quits 3 s after the last).
wineserver -p60 || true  # already running: it stays
run="$folder/run"
rm -rf "$run"
mkdir -p "$run"
cd "$run"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# zqsim runs until its stdin closes; then it writes its --dump.
sim_pid=
sim_start() {  # name, zqsim options...
  local name=$1
  shift
  rm -f sim.in
  mkfifo sim.in
  mkdir -p "$name"
  # zqsim links COMn of the prefix to its pseudo-terminal, and removes the link when it ends.
  "$zqsim" --dump "$name" --log "$name.log" --link "$WINEPREFIX/dosdevices/com$port" "$@" <sim.in >"$name.out" &
  sim_pid=$!
  exec 3>sim.in
  local pty=
  for _ in $(seq 100); do
    pty=$(head -n 1 "$name.out" 2>/dev/null || true)
    [ -n "$pty" ] && break
    sleep 0.05
  done
  [ -n "$pty" ] || { echo "zqsim did not start"; exit 1; }
}
sim_stop() {
  exec 3>&-
  wait "$sim_pid" || fail "zqsim exited with status $?"
  sim_pid=
  rm -f sim.in
}
trap '[ -z "$sim_pid" ] || { exec 3>&-; kill "$sim_pid" 2>/dev/null; }' EXIT

profile() {  # the line speed of the transfers: short periods and time-outs
  printf '[Port]\r\nSpeed=%s\r\nRTConst9600=200\r\nRTConst=200\r\nPRead9600=1\r\nPWrite9600=1\r\nPRead=1\r\nPWrite=1\r\n' \
    "$1" >zq.ini
}
zq() {  # zq.exe under wine on the mapped port, its log in zq.log
  echo "== zq $*" >>zq.log
  wine "$zq_exe" "$@" --port "$port" --net 0 --profile zq.ini >>zq.log 2>&1
}
same() {  # file, its expected contents as file[:skip[:count]]
  local got=$1 want=${2%%:*} skip=0 count=
  [[ $2 == *:* ]] && { skip=${2#*:}; count=${skip#*:}; skip=${skip%%:*}; }
  if [ -n "$count" ]; then
    cmp -s <(tail -c +5 "$got") <(tail -c +$((skip + 1)) "$want" | head -c "$count") || fail "$got differs from $2"
  else
    cmp -s "$got" "$want" || fail "$got differs from $want"
  fi
}
notepad_offset=$((4 + first_group * 32))
notepad_bytes=$(((last_group - first_group + 1) * 32))

# Reads at 57600 bit/s (the speed is switched and back for each transfer).
profile 57600
sim_start read --seed 7
wine "$zq_exe" ports --profile zq.ini >ports.txt 2>&1 || fail "zq ports"
grep -q "^COM$port .*: serial port[^;]*; can be opened" ports.txt || fail "zq ports does not show COM$port: $(cat ports.txt)"
zq read --kind P --start 0 --pages 100 -o p.zqp || fail "read P"
zq read --kind D -o d.zqd || fail "read D"
zq read --kind B -o b.zqb || fail "read B"
zq read --kind T -o t.zqt || fail "read T"
zq read --kind N --first "$first_group" --last "$last_group" -o n.zqn || fail "read N"
zq read --kind I -o i.zqi || fail "read I"
zq read --kind E -o e.zqi || fail "read E"
sim_stop
[ ! -e "$WINEPREFIX/dosdevices/com$port" ] || fail "COM$port still mapped after zqsim ended"
same p.zqp read/net0.zqp
same d.zqd read/net0.zqd
same b.zqb read/net0.zqb
same t.zqt read/net0.zqt
same n.zqn "read/net0.zqn:$notepad_offset:$notepad_bytes"
same i.zqi read/net0.zqi
same e.zqi read/net0-main.zqi
grep -q 'speed 57600 sent 57600 answered' read.log || fail "no request came at 57600 bit/s"

# Writes at 19200 bit/s of what was read, into a calculator of other contents.
profile 19200
sim_start write --seed 9
zq write p.zqp || fail "write P"
zq write d.zqd || fail "write D"
zq write b.zqb || fail "write B"
zq write t.zqt || fail "write T"
zq write n.zqn || fail "write N"  # the groups read, under their numbers
sim_stop
same write/net0.zqp p.zqp
same write/net0.zqd d.zqd
same write/net0.zqb b.zqb
same write/net0.zqt t.zqt
same n.zqn "write/net0.zqn:$notepad_offset:$notepad_bytes"
grep -q 'speed 19200 sent 19200 answered' write.log || fail "no request came at 19200 bit/s"

# A calculator that never answers: the read time-outs end every exchange.
profile 9600
sim_start silent --silent
if zq read --kind T -o silent.zqt; then fail "a read from a silent calculator succeeded"; fi
sim_stop
sed -n '/silent.zqt/,$p' zq.log | grep -q 'сетевой номер 0 - нет связи' || fail "no 'нет связи' for a silent calculator"
[ ! -e silent.zqt ] || fail "a file was written from a silent calculator"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures; zq's log:"
  cat zq.log
  exit 1
fi
echo "every kind read and written through COM$port under wine: $(wc -l <read.log) + $(wc -l <write.log) requests"
