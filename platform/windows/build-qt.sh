#!/usr/bin/env bash
# Qt 6 base for the Windows window (zq-gui.exe), cross-built with mingw-w64 (posix threads) from
# Debian's source package of the same version as the host's Qt, whose tools (moc, rcc, uic) it uses.
# Built once into CACHE and kept there: a later run finds the stamp and ends at once.
#
# usage: build-qt.sh CACHE JOBS
#   CACHE ends up holding src/ (Debian's source), build/ and install/ (what zq-gui.exe links to).
set -euo pipefail

cache=$(realpath -m "$1")
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || {
  echo "build-qt: the host's Qt (qt6-base-dev) is not installed"
  exit 1
}
stamp="$cache/install/.zq-built-from"
if [ "$(cat "$stamp" 2>/dev/null)" = "qt6-base $version" ]; then
  echo "Qt $version for mingw-w64: $cache/install (built before)"
  exit 0
fi
sudo=$([ "$(id -u)" = 0 ] || echo sudo)
start=$SECONDS

# apt-get source needs a deb-src entry; ours mirrors the system's deb entries in a file of its own.
if ! apt-get source --print-uris qt6-base="$version" >/dev/null 2>&1; then
  list=/etc/apt/sources.list.d/zq-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' |
      $sudo tee "${list%.sources}.list" >/dev/null
  fi
  $sudo apt-get update -qq
fi

mkdir -p "$cache"
if [ ! -f "$cache/src/.zq-source-of" ] || [ "$(cat "$cache/src/.zq-source-of")" != "$version" ]; then
  rm -rf "$cache/src" "$cache/download"
  mkdir -p "$cache/download"
  (cd "$cache/download" && apt-get source -qq qt6-base="$version")
  dir=$(find "$cache/download" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  [ -n "$dir" ] || { echo "build-qt: apt-get source left no qt6-base folder"; exit 1; }
  mv "$dir" "$cache/src"
  rm -rf "$cache/download"
  echo "$version" >"$cache/src/.zq-source-of"
fi

# Debian's source leaves out the tablet header (tablet events off); OpenGL is off as a whole. The C++
# runtime goes into each library, so that the installer ships Qt's DLLs and nothing else.
rm -rf "$cache/build" "$cache/install"
runtime="-static -static-libgcc -static-libstdc++"
cmake -S "$cache/src" -B "$cache/build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-w64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR= \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$cache/install" \
  -DCMAKE_SHARED_LINKER_FLAGS="$runtime" -DCMAKE_MODULE_LINKER_FLAGS="$runtime" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DINPUT_opengl=no -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=ON -DFEATURE_widgets=ON \
  -DFEATURE_vulkan=OFF -DFEATURE_system_zlib=OFF \
  >"$cache/configure.log" 2>&1 || {
  tail -n 40 "$cache/configure.log"
  echo "build-qt: configure failed (whole log: $cache/configure.log)"
  exit 1
}
cmake --build "$cache/build" -j "$jobs" >"$cache/build.log" 2>&1 || {
  grep -m 20 -B2 -A8 'error' "$cache/build.log" || tail -n 40 "$cache/build.log"
  echo "build-qt: build failed (whole log: $cache/build.log)"
  exit 1
}
cmake --install "$cache/build" >"$cache/install.log" 2>&1
echo "qt6-base $version" >"$stamp"
echo "Qt $version for mingw-w64 built in $((SECONDS - start)) s: $cache/install"
