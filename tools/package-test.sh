#!/bin/bash
# make package-test: the packages of `make package` on a fresh Debian 12, as a new user's machine
# has it: a minimal root made by debootstrap (its download cached in ~/.cache/zq, so a later run
# only unpacks it), where apt installs both packages from the local files with every dependency
# from Debian; then zq, its manual page and completion, a read from zqsim, and the window under
# Xvfb with a sample file (its screenshot in OUT/package-test/), and a purge that leaves nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-build-package}
MIRROR=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/zq
TARBALL=$CACHE/debootstrap-bookworm-minbase.tgz
RESULTS=$OUT/package-test
start=$SECONDS

version=$(sed -n 's/^project(zq VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
debs=("$OUT/zq_${version}_$arch.deb" "$OUT/zq-gui_${version}_$arch.deb")
for deb in "${debs[@]}"; do [ -f "$deb" ] || { echo "package-test: no $deb (make package first)" >&2; exit 1; }; done
[ "$(id -u)" = 0 ] || { echo "package-test: debootstrap and chroot need root" >&2; exit 1; }
rm -rf "$RESULTS" && mkdir -p "$RESULTS" "$CACHE/apt-archives/partial"

root=$(mktemp -d "${TMPDIR:-/tmp}/zq-package-test.XXXXXX")
chmod 755 "$root"  # its / for every user of the new system
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true; done
  # Only the root this run made, once nothing is mounted in it any more.
  if ! grep -q " $root/" /proc/mounts; then rm -rf "$root"; else echo "package-test: $root still has mounts, left" >&2; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mount_in() {  # mount_in TARGET MOUNT-ARGUMENTS...
  local target=$root/$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
as_user() { in_root runuser -u ann -- /usr/bin/env HOME=/home/ann "$@"; }

if [ ! -f "$TARBALL" ]; then
  echo "package-test: downloading Debian 12's base system once into $TARBALL"
  mkdir -p "$CACHE"
  debootstrap --variant=minbase --make-tarball="$TARBALL.part" bookworm "$root/make" "$MIRROR" >"$RESULTS/debootstrap.log" 2>&1
  mv "$TARBALL.part" "$TARBALL"
  rm -rf "$root/make"
fi
debootstrap --variant=minbase --unpack-tarball="$TARBALL" bookworm "$root" "$MIRROR" >>"$RESULTS/debootstrap.log" 2>&1
echo "== package-test: a fresh Debian 12 root in $((SECONDS - start)) s"

mount_in proc -t proc proc
mount_in dev/pts --bind /dev/pts
mount_in var/cache/apt/archives --bind "$CACHE/apt-archives"  # the downloads, kept for the next run
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/tmp/debs" && cp "${debs[@]}" "$root/tmp/debs/"
cp examples/demo.zqp "$root/tmp/"
in_root useradd --create-home --shell /bin/bash ann

export DEBIAN_FRONTEND=noninteractive
in_root apt-get update -qq
# What a desktop has before our packages come: the manual, completion, the file types' tools.
in_root apt-get install -y -qq --no-install-recommends man-db bash-completion shared-mime-info \
  desktop-file-utils xvfb procps >"$RESULTS/apt-desktop.log" 2>&1
(cd "$root/tmp/debs" && chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive sh -c 'cd /tmp/debs && apt-get install -y -qq ./zq_*.deb ./zq-gui_*.deb') \
  >"$RESULTS/apt-install.log" 2>&1 || { tail -n 20 "$RESULTS/apt-install.log"; exit 1; }
echo "== package-test: installed with apt in $((SECONDS - start)) s"

check() {  # check WHAT COMMAND...: runs it, says what failed
  if ! "${@:2}"; then echo "package-test: FAILED: $1" >&2; exit 1; fi
  echo "ok: $1"
}
check "zq --version is $version" bash -c "[ \"\$(chroot '$root' runuser -u ann -- zq --version | head -1)\" = 'zq $version' ]"
check "man -w zq" bash -c "chroot '$root' runuser -u ann -- man -w zq | grep -qx /usr/share/man/man1/zq.1.gz"
check "zq sh<TAB> completes show" bash -c "as=\$(chroot '$root' runuser -u ann -- bash -c 'source /usr/share/bash-completion/bash_completion; __load_completion zq; COMP_WORDS=(zq sh); COMP_CWORD=1; COMP_LINE=\"zq sh\"; COMP_POINT=5; \$(complete -p zq | sed -n \"s/.*-F \\([^ ]*\\) .*/\\1/p\") zq sh zq; echo \"\${COMPREPLY[*]}\"'); [ \"\$as\" = show ]"
check "the udev rule with uaccess" grep -q 'TAG+="uaccess"' "$root/lib/udev/rules.d/60-zq.rules"
check "a .zqd file opens in zq-gui" grep -q '^application/x-zq-decimal=.*zq-gui.desktop' "$root/usr/share/applications/mimeinfo.cache"
check "the MIME database knows .zqd" test -f "$root/usr/share/mime/application/x-zq-decimal.xml"

# A read from the simulated calculator, by the new user.
as_user sh -c 'cd || exit; zqsim --no-stdin >sim.out 2>&1 & echo $! >sim.pid; sleep 1; zq read --kind I -o screen.zqi --device "$(head -n 1 sim.out)" --net 0 >read.log 2>&1; s=$?; kill "$(cat sim.pid)"; exit $s' ||
  { cat "$root/home/ann/read.log"; echo "package-test: FAILED: zq read from zqsim" >&2; exit 1; }
check "zq read from zqsim" bash -c "grep -q . '$root/home/ann/read.log' && [ \"\$(stat -c %s '$root/home/ann/screen.zqi')\" -gt 0 ]"

# The window under Xvfb with the sample program, its screen kept as XWD and turned into PNG here.
as_user sh -c 'cd && mkdir -p fb && (Xvfb :7 -screen 0 1024x768x24 -fbdir "$HOME/fb" -nolisten tcp >xvfb.log 2>&1 &) && sleep 2 &&
  (DISPLAY=:7 zq-gui /tmp/demo.zqp >gui.log 2>&1 & echo $! >gui.pid) && sleep 5 && kill -0 "$(cat gui.pid)" &&
  cp fb/Xvfb_screen0 screen.xwd; s=$?; kill "$(cat gui.pid)" 2>/dev/null; pkill -u ann -x Xvfb; exit $s' ||
  { cat "$root/home/ann/gui.log"; echo "package-test: FAILED: zq-gui under Xvfb" >&2; exit 1; }
convert "xwd:$root/home/ann/screen.xwd" "$RESULTS/zq-gui.png"
check "zq-gui drew its window (screenshot $RESULTS/zq-gui.png)" bash -c "[ \"\$(identify -format %k '$RESULTS/zq-gui.png')\" -gt 8 ]"
# The entry zq-gui writes for its user at start-up hides the package's: it must still take the types.
check "after zq-gui's first start a .zqd still opens in it" \
  grep -q '^MimeType=.*application/x-zq-decimal;' "$root/home/ann/.local/share/applications/zq-gui.desktop"
echo "== package-test: checks done in $((SECONDS - start)) s"

# Purge: every file the packages held gone, nothing else named after us left (the MIME database's
# files for our types), and the caches no longer name us. Their dependencies stay, as apt leaves them.
in_root apt-get purge -y -qq zq zq-gui >"$RESULTS/apt-purge.log" 2>&1
for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}' >"$RESULTS/package-files.txt"
left=$(while read -r f; do if [ -e "$root$f" ] || [ -L "$root$f" ]; then echo "$f"; fi; done <"$RESULTS/package-files.txt")
left+=$(in_root find / -xdev \( -path /proc -o -path /tmp -o -path /home -o -path /var/cache -o -path /var/log \) -prune \
  -o \( -iname '*zq*' -o -name '60-zq.rules' \) -print)
printf '%s\n' "$left" >"$RESULTS/left-after-purge.txt"
check "apt-get purge leaves no file of ours" test -z "$left"
check "the caches no longer name zq-gui" bash -c "! grep -rqs 'zq-gui\|x-zq-' '$root/usr/share/applications/mimeinfo.cache' '$root/usr/share/mime/mime.cache'"
echo "== package-test: passed in $((SECONDS - start)) s"
