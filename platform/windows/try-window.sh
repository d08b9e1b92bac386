#!/usr/bin/env bash
# The window under wine as a user would see it, on a virtual display (Xvfb): zq-gui.exe opens a
# sample program, reads the program of zqsim (the Linux one) through COM5 of a wine prefix mapped
# onto zqsim's pseudo-terminal, and writes the sample back; pictures of each step land in FOLDER.
#
# usage: try-window.sh ZQ_GUI_EXE ZQSIM SAMPLE FOLDER
set -euo pipefail

gui=$(realpath "$1")
zqsim=$(realpath "$2")
sample=$(realpath "$3")
folder=$(realpath -m "$4")
export WINEPREFIX="$folder/wineprefix" WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree=;mshtml="
mkdir -p "$folder"
cd "$folder"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1100x760x24 -nolisten tcp >xvfb.log 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sim_pid=
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
[ -d "$WINEPREFIX/dosdevices" ] || wineboot --init >/dev/null 2>&1
# The window's profile: COM5, network number 0, short periods.
profile="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/zq"
mkdir -p "$profile"
printf '[Port]\r\nNum=5\r\nZQ=0\r\nRTConst9600=200\r\nRTConst=200\r\nPRead9600=1\r\nPWrite9600=1\r\n' >"$profile/zq.ini"

rm -rf dump sim.in
mkdir dump
mkfifo sim.in
"$zqsim" --seed 7 --dump dump --log sim.log --link "$WINEPREFIX/dosdevices/com5" <sim.in >sim.out &
sim_pid=$!
exec 3>sim.in
cp "$sample" .
wine "$gui" "$(basename "$sample")" >window.out 2>&1 &

shot() { import -window root "$1.png"; }
window=
for _ in $(seq 300); do
  window=$(xdotool search --name "$(basename "$sample")" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window"; cat window.out; exit 1; }
sleep 2
shot 1-opened
echo "window $window; pictures in $folder"
