#!/usr/bin/env bash
# The installer, run as a user would run it: installed silently in a fresh wine prefix, the
# installed zq-gui.exe started in a real window (on a display of Xvfb of its own when there is none) and
# closed, then uninstalled; after that nothing of it may be left in the folders or the registry.
#
# usage: installer-through-wine.sh ZQ_SETUP_EXE FOLDER
#   FOLDER holds the wine prefix of the last run (made anew each time).
set -euo pipefail

setup=$(realpath "$1")
sample=$(realpath "$(dirname "$0")/../../examples/demo.zqp")
folder=$(realpath -m "$2")
export WINEPREFIX="$folder/wineprefix" WINEDEBUG=${WINEDEBUG:--all}
# Wine asks for its Mono and Gecko runtimes when a prefix is made: none is needed here.
export WINEDLLOVERRIDES="mscoree=;mshtml="
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
wineboot --init >/dev/null 2>&1 || { echo "wineboot could not make $WINEPREFIX"; exit 1; }

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
user_folder="$WINEPREFIX/drive_c/users/$(id -un)"
programs="$user_folder/AppData/Local/Programs/ZQ"
start_menu="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZQ"
value() {  # the default value of a key of the user's, empty when there is none
  wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }

wine "$setup" /S || fail "the installer ended with status $?"
wineserver -w  # the installer's own processes have ended
expected="platforms/qwindows.dll
Qt6Core.dll
Qt6Gui.dll
Qt6PrintSupport.dll
Qt6Widgets.dll
styles/qwindowsvistastyle.dll
translations/qtbase_ru.qm
uninstall.exe
zq-gui.exe
zq.exe"
installed=$(cd "$programs" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f || true)
[ "$installed" = "$expected" ] || fail "installed files differ from what the installer should hold:
$installed"
[ -f "$start_menu/ZQ.lnk" ] || fail "no Start-menu entry"
[ "$(value 'HKCU\Software\Classes\.zql')" = "ZQ.Document" ] || fail ".zql is not mapped onto ZQ.Document"
[ "$(value 'HKCU\Software\Classes\.zqi')" = "ZQ.Document" ] || fail ".zqi is not mapped onto ZQ.Document"
[ "$(value 'HKCU\Software\Classes\ZQ.Document\shell\open\command')" = \
  "\"C:\\users\\$(id -un)\\AppData\\Local\\Programs\\ZQ\\zq-gui.exe\" \"%1\"" ] || fail "the open command is not the installed window's"
wine "$programs/zq.exe" --version >version.txt 2>&1 || fail "the installed zq.exe does not run: $(cat version.txt)"

# The installed window, on the Windows platform of Qt, with a sample program; the registry's open
# command is then the window's own (it registers its type at each start, by its short path).
cp "$sample" demo.zqp
run_window() {
  wine "$programs/zq-gui.exe" demo.zqp >window.out 2>&1 &
  local pid=$! shown=
  for _ in $(seq 600); do
    if xdotool search --name '^demo\.zqp' >/dev/null 2>&1 || xdotool search --name 'ZQ' >/dev/null 2>&1; then
      shown=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$shown" ] || echo "no window"
  wine taskkill /im zq-gui.exe >/dev/null 2>&1 || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "still running"
    wine taskkill /f /im zq-gui.exe >/dev/null 2>&1 || true
  fi
  wait "$pid" || true
}
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((100 + RANDOM % 400))
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >xvfb.log 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  sleep 1
fi
outcome=$(run_window)
[ -z "$outcome" ] || fail "the installed zq-gui.exe: $outcome; its output: $(cat window.out)"
open=$(value 'HKCU\Software\Classes\ZQ.Document\shell\open\command')
case "$open" in
  *' "%1"') program=${open% \"%1\"} ;;
  *) program= ;;
esac
[[ "$program" == *zq-gui.exe || "$program" == *ZQ-GUI.EXE || "$program" == *ZQ-GUI~1.EXE ]] ||
  fail "after the window's start the open command is $open"
[ "$(value 'HKCU\Software\Classes\ZQ.Document\DefaultIcon')" = "$program,1" ] || fail "the document icon is not the window's second one"

uninstaller="$programs/uninstall.exe"
wine "$uninstaller" /S || fail "the uninstaller ended with status $?"
wineserver -w  # the uninstaller runs from a copy of itself, which ends later
[ ! -e "$programs" ] || fail "left behind: $(cd "$programs" && find . | tr '\n' ' ')"
[ ! -e "$start_menu" ] || fail "the Start-menu folder is left behind"
for key in ZQ.Document .zql .zqd .zqb .zqt .zqn .zqi; do
  ! key_exists "HKCU\\Software\\Classes\\$key" || fail "HKCU\\Software\\Classes\\$key is left behind"
done
! key_exists 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZQ' || fail "the uninstall entry is left behind"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "installed, started and uninstalled under wine: $(echo "$expected" | wc -l) files"
