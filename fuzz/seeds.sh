#!/usr/bin/env bash
# Seed corpora for the fuzz targets from the example files and a few generated
# inputs: seeds.sh CORPUS_ROOT (one folder per target below it).
set -eu
root=$1
here=$(cd "$(dirname "$0")/.." && pwd)
ex=$here/examples
mkdir -p "$root"/{render,compile,decompile,convert,numbers,profile,link,sim,document}

# A kind/mode byte in front of a file image.
prefixed() { { printf "$(printf '\\%03o' "$1")"; cat "$2"; } > "$3"; }

for f in "$ex"/*.zql; do cp "$f" "$root/compile/"; done
printf '.ORG 0\nL1: GOTO L1\n.DB 1,2,0FFh\n.TEXT "AB"\n.NUM 1,5E-3\n.ENDP\n' > "$root/compile/small.zql"
for k in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
  prefixed "$k" "$ex/demo.zqp" "$root/render/demo-$k"
done
prefixed 1 "$ex/demo.zql" "$root/render/source"
# The document: kind/mode byte, the split byte, then image and edited text.
for k in 0 1 2 3 4 5 6 9 10; do
  { printf "$(printf '\\%03o' "$k")\377"; cat "$ex/demo.zqp"; } > "$root/document/program-$k"
  { printf "$(printf '\\%03o' "$k")\200"; cat "$ex/demo.zql"; } > "$root/document/source-$k"
done
prefixed 0 "$ex/demo.zqp" "$root/decompile/demo"
prefixed 3 "$ex/demo.zqp" "$root/decompile/demo-marked"
printf '\000R0 1,5\r\nR12 -7,5E-2\r\n999\t1E99\r\n' > "$root/convert/decimal"
printf '\001R1000 255\r\n5095 7\r\n' > "$root/convert/binary"
printf '\002ABC\r\nline two\r\n' > "$root/convert/text"
printf '\0030 1 2 3 4\r\n16383 1,5 -2 0 9E-9\r\n' > "$root/convert/notepad"
printf '1,5E-3 12 0FFh 101b 7,25 -9E99' > "$root/numbers/mixed"
printf '[Exchange]\r\nRInter=40\r\n[Devices]\r\nPort1=/dev/ttyS0\r\n' > "$root/profile/ini"
# Replies: a good frame (00 01 L=4 'R' 0 0 sum) and an error reply.
printf '\000\000\001\004\000R\000\000\127' > "$root/link/good"
printf '\001\000\001\005\000@\000\000\004\106' > "$root/link/error"
printf '\000\000\001\004\000S\000\000\130' > "$root/sim/status"
printf '\020\000\001\004\000I\000\000\116\000\002\004\000I\000\000\117' > "$root/sim/two"
