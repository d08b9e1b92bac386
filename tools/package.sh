#!/bin/bash
# make package: the Debian packages zq and zq-gui built from this tree by dpkg-buildpackage in a
# copy of it under OUT (the checkout stays as it is), versioned from CMake's project version;
# then the checks a package must pass: lintian without errors, the desktop entry, the AppStream
# file and the udev rule as their tools check them.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-build-package}
JOBS=${JOBS:-$(nproc)}

version=$(sed -n 's/^project(zq VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt's project()" >&2; exit 1; }
src="$OUT/zq-$version"
rm -rf "$OUT" && mkdir -p "$src"

# The files of the tree as git knows them, new ones included; a tree without git is taken whole.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
  stamp=$(git log -1 --format=%ct)
  described=$(git describe --always --dirty 2>/dev/null || echo unknown)
else
  tar --exclude='./build*' --exclude=./debian/tmp -cf - . | tar -xf - -C "$src"
  stamp=$(date +%s)
  described="a tree without git"
fi
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
cat > "$src/debian/changelog" <<CHANGELOG
zq ($version) unstable; urgency=medium

  * Built from the ZQ companion's tree at $described.

 -- $maintainer  $(date -R -u -d "@$stamp")
CHANGELOG

echo "package: dpkg-buildpackage in $src (its output in $OUT/build.log)"
if ! (cd "$src" && SOURCE_DATE_EPOCH=$stamp dpkg-buildpackage -b -us -uc -j"$JOBS") >"$OUT/build.log" 2>&1; then
  tail -n 30 "$OUT/build.log"
  exit 1
fi
arch=$(dpkg --print-architecture)
debs=("$OUT/zq_${version}_$arch.deb" "$OUT/zq-gui_${version}_$arch.deb")
ls -l "${debs[@]}"

# The checks, on the files as the packages hold them.
unpacked="$OUT/unpacked"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$unpacked"; done
lintian --fail-on error --display-info "${debs[@]}"
desktop-file-validate "$unpacked/usr/share/applications/zq-gui.desktop"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
rule="$unpacked/lib/udev/rules.d/60-zq.rules"
grep -q 'TAG+="uaccess"' "$rule"
if udevadm verify --help >/dev/null 2>&1; then udevadm verify "$rule"; else tools/check-udev-rules.sh "$rule"; fi
echo "package: ${debs[*]} built and checked"
