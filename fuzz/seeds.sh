#!/usr/bin/env bash
# Seed corpora for the fuzz targets: seeds.sh CORPUS_ROOT [MAKE_SEEDS] (one
# folder per target below CORPUS_ROOT, and the full-size seeds in full/). The examples, small hand-made inputs,
# and every kind at its full size (a 100-page program, all 1000 decimal and
# 4096 binary registers, the whole text area, a full notepad, the screen, a
# source of 4 MB); MAKE_SEEDS (fuzz/make_seeds.cpp, built beside the targets)
# adds the inputs whose replies come from the simulated calculator.
set -eu
root=$1
make_seeds=${2:-}
here=$(cd "$(dirname "$0")/.." && pwd)
ex=$here/examples
targets="render compile decompile convert numbers profile link sim document document_files show cli
         read_dialog write_dialog connect_dialog zqsim lsp"
for t in $targets; do mkdir -p "$root/$t"; done
full=$root/.full
mkdir -p "$full"

# A kind/mode byte in front of a file image.
octal() { printf "$(printf '\\%03o' "$1")"; }
prefixed() { { octal "$1"; cat "$2"; } > "$3"; }
# N bytes counting up in steps of STEP (mod 256): pattern N STEP.
pattern() { head -c "$1" /dev/zero | tr '\0' '\1' | od -An -v -tu1 -w1 | awk -v s="$2" '{printf "%c", (NR*s)%256}' LC_ALL=C; }

# Full-size files of every kind.
{ octal 0; for ((i = 0; i < 10000; ++i)); do printf '\x36\000'; done; } > "$full/program.zqp"   # 100 pages
pattern 8000 7 > "$full/decimal.zqd"
pattern 4096 3 > "$full/binary.zqb"
head -c 3072 /dev/zero | tr '\0' 'A' > "$full/text.zqt"
{ printf '\000\000\377\077'; pattern 524288 13; } > "$full/notepad.zqn"                 # groups 0..16383
{ printf '\000\000\200\100'; pattern 1024 5; } > "$full/screen.zqi"
: > "$full/source.zql"
while [ "$(stat -c %s "$full/source.zql")" -lt 4190000 ]; do cat "$ex/demo.zql" "$ex/form.zql" "$ex/tables.zql" >> "$full/source.zql"; done
head -c 4194300 "$full/source.zql" > "$full/source4m.zql" && mv "$full/source4m.zql" "$full/source.zql"
kinds="program:0 source:1 decimal:2 binary:3 text:4 notepad:5 screen:6"

# Compile: the report page byte (0..8: pages -1..7), then the source.
for f in "$ex"/*.zql; do for p in 1 6; do prefixed "$p" "$f" "$root/compile/$(basename "$f" .zql)-page$((p - 1))"; done; done
printf '\006.ORG 0\nL1: GOTO L1\n.DB 1,2,0FFh\n.TEXT "AB"\n.NUM 1,5E-3\n.ENDP\n' > "$root/compile/small.zql"
prefixed 6 "$full/source.zql" "$root/compile/full-4m-listing"
# The language server: an editor's session in frames, and a malformed header.
lspframe() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
{ lspframe '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{}}'
  lspframe '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///a.zql","text":"L: GOTO L\nQQ\n"}}}'
  lspframe '{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///a.zql"},"position":{"line":0,"character":4}}}'
  lspframe '{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///a.zql"},"contentChanges":[{"range":{"start":{"line":1,"character":0},"end":{"line":1,"character":2}},"text":"CX"}]}}'
  lspframe '{"jsonrpc":"2.0","id":3,"method":"textDocument/rename","params":{"textDocument":{"uri":"file:///a.zql"},"position":{"line":0,"character":0},"newName":"M"}}'
} > "$root/lsp/session"
printf 'Content-Length: x\r\n\r\n{}' > "$root/lsp/bad-header"
# A source of 4 MB opened in one message.
text=$(awk 'BEGIN { for (i = 0; i < 200000; ++i) printf "L%d: CX ; note\\n", i }')
lspframe "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\",\"params\":{\"textDocument\":{\"uri\":\"file:///f.zql\",\"text\":\"$text\"}}}" > "$root/lsp/full-4m-open"
prefixed 1 "$full/source.zql" "$root/compile/full-4m-messages"
for k in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
  prefixed "$k" "$ex/demo.zqp" "$root/render/demo-$k"
done
prefixed 1 "$ex/demo.zql" "$root/render/source"
for kk in $kinds; do
  name=${kk%%:*} k=${kk##*:} file=$(ls "$full/$name".*)
  prefixed "$k" "$file" "$root/render/full-$name"
  prefixed $((k + 8)) "$file" "$root/render/full-$name-html"
  prefixed "$k" "$file" "$root/show/full-$name"
  prefixed $((k + 8 + 16)) "$file" "$root/show/full-$name-html-raw"
  # The document: the kind, the split byte (all image), the image.
  { octal "$k"; printf '\377'; cat "$file"; } > "$root/document/full-$name"
  # Open and save: the extension of the kind, saved as a listing, HTML view.
  { octal "$k"; printf '\007\001\012\000'; printf '\011a/b/c.zqp'; cat "$file"; } > "$root/document_files/full-$name"
done
prefixed 64 "$ex/demo.zqp" "$root/show/by-name"
prefixed 8 "$ex/demo.zqp" "$root/show/html"
# The document: kind/mode byte, the split byte, then image and edited text.
for k in 0 1 2 3 4 5 6 9 10; do
  { octal "$k"; printf '\377'; cat "$ex/demo.zqp"; } > "$root/document/program-$k"
  { octal "$k"; printf '\200'; cat "$ex/demo.zql"; } > "$root/document/source-$k"
done
# Open by name, saved under every extension the save dialog offers.
for s in 0 1 2 7 8 9 13; do
  { printf '\000'; octal "$s"; printf '\000\003\000'; printf '\021/home/u/Prog.ZQP'; cat "$ex/demo.zqp"; } > "$root/document_files/program-as-$s"
done
{ printf '\001\001\002\001\000\012src.zql'; cat "$ex/demo.zql"; } > "$root/document_files/source"
{ printf '\006\011\001\001\000\004x.zq'; cat "$full/screen.zqi"; } > "$root/document_files/screen-bmp"

prefixed 0 "$ex/demo.zqp" "$root/decompile/demo"
prefixed 3 "$ex/demo.zqp" "$root/decompile/demo-marked"
prefixed 0 "$full/program.zqp" "$root/decompile/full-program"
printf '\000R0 1,5\r\nR12 -7,5E-2\r\n999\t1E99\r\n' > "$root/convert/decimal"
printf '\001R1000 255\r\n5095 7\r\n' > "$root/convert/binary"
printf '\002ABC\r\nline two\r\n' > "$root/convert/text"
printf '\0030 1 2 3 4\r\n16383 1,5 -2 0 9E-9\r\n' > "$root/convert/notepad"
# Full-size listings: every decimal and binary register, the whole text area, all notepad groups.
{ printf '\000'; awk 'BEGIN { for (i = 0; i < 1000; ++i) printf "R%d %d,%dE%d\r\n", i, i % 9 + 1, i, i % 40 - 20 }'; } > "$root/convert/full-decimal"
{ printf '\001'; awk 'BEGIN { for (i = 1000; i < 5096; ++i) printf "R%d %d\r\n", i, i % 256 }'; } > "$root/convert/full-binary"
{ printf '\002'; awk 'BEGIN { for (i = 0; i < 128; ++i) printf "Line %03d of the text area....\r\n", i }'; } > "$root/convert/full-text"
{ printf '\003'; awk 'BEGIN { for (i = 0; i < 16384; ++i) printf "%d %d -%d,5 0 %dE-9\r\n", i, i, i % 97, i % 7 }'; } > "$root/convert/full-notepad"
printf '1,5E-3 12 0FFh 101b 7,25 -9E99' > "$root/numbers/mixed"
printf '[Exchange]\r\nRInter=40\r\n[Devices]\r\nPort1=/dev/ttyS0\r\n' > "$root/profile/ini"

# zq's command lines (zero bytes between the words); their files are the
# fixtures fuzz_cli makes.
args() { local first=1; for w in "$@"; do [ $first = 1 ] || printf '\000'; printf '%s' "$w"; first=0; done; }
n=0
while IFS= read -r line; do
  n=$((n + 1)); eval "args $line" > "$root/cli/args-$n"
done <<'LINES'
show demo.zqp
show d.zqd --html
show n.zqn --kind N --raw
compile demo.zql -o x.zqp --report 5
compile form.zql --report 0 --raw
decompile demo.zqp -o x.zql
convert l.txt --kind D -o x.zqd
bmp i.zqi -o x.bmp
search --net 1 --profile z.ini
read --kind P --start 0 --pages 10 -o x.zqp --net 0
read --kind N --first 0 --last 99 -o x.zqn
write demo.zqp --start 0 --net 3
write demo.zql
show --help
--help
LINES
# zqsim: the area kind, the flags (bit 0: build the line), the command line, the file.
sim_seed() { args $3 > "$5.args"; local n; n=$(stat -c %s "$5.args")
  { printf '%s' "$1"; octal "$2"; octal $((n & 255)); octal $((n >> 8)); cat "$5.args" "$4"; } > "$5"; rm "$5.args"; }
sim_seed P 1 "--net 1,2 --program f" "$full/program.zqp" "$root/zqsim/full-program"
sim_seed D 0 "--seed 5 --decimal f --silent-after 3" "$full/decimal.zqd" "$root/zqsim/full-decimal"
sim_seed B 0 "--binary f --bad-checksum" "$full/binary.zqb" "$root/zqsim/full-binary"
sim_seed T 0 "--text f --pad-reply 3" "$full/text.zqt" "$root/zqsim/full-text"
sim_seed N 1 "--notepad f --net 4" "$full/notepad.zqn" "$root/zqsim/full-notepad"
sim_seed I 0 "--screen f --busy 2" "$full/screen.zqi" "$root/zqsim/full-screen"
sim_seed E 0 "--main-screen f --cut-reply 5 --not-zq" "$full/screen.zqi" "$root/zqsim/full-main-screen"
head -c 41 "$full/program.zqp" > "$full/short.zqp"
sim_seed P 0 "--net 1,2 --program f --error 16,0,0,3" "$full/short.zqp" "$root/zqsim/program"
sim_seed N 1 "--notepad f --fail-select 136,2 --fail-lock" "$ex/demo.zqp" "$root/zqsim/notepad"
sim_seed D 0 "--dump d --log l --line-time --reply-net 3 --silent" "$ex/demo.zqp" "$root/zqsim/options"
sim_seed X 0 "--help" "$ex/demo.zqp" "$root/zqsim/help"

if [ -n "$make_seeds" ]; then
  ASAN_OPTIONS=detect_leaks=0 "$make_seeds" "$root"
fi

# The full-size seeds apart, in full/<target>: each costs up to a tenth of a
# second, and among the inputs the fuzzer mutates they would take most of its
# time; a campaign runs them once and fuzzes from the others.
for t in $targets; do
  mkdir -p "$root/full/$t"
  for f in "$root/$t"/*full*; do if [ -e "$f" ]; then mv "$f" "$root/full/$t/"; fi; done
done
