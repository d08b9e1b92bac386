# Sourced by compare.sh. make_inputs FOLDER ZQ: the inputs of every row, made
# afresh in FOLDER, each checked to be what its row needs.
#
# Sources come in pairs of the same line count, zq's (.zql) and as's (.s), line
# for line alike: code only, comments only, and 5 % code with 95 % comments.
# The 100,000-line ones are written as people write (indented, CR LF, comments
# that say something); the 1,000,000-line ones have the shortest lines (LF
# ends, bare ";") so that they fit the 4 MB a source holds. Code restarts at
# address 0 (.ORG 0) before memory fills.

# code_awk SHAPE: an awk function code(i, zq) giving code line i (from 0) of
# the stream, zq's form when zq is 1, as's otherwise.
code_awk() {
  if [ "$1" = long ]; then
    # A block of a .ORG line and 4999 lines of 10-line groups, 20 cells each,
    # never crossing a page: jumps forward and back, a loop, data.
    cat <<'AWK'
function code(i, zq,    k, n, a, p) {
  k = i % 5000
  if (k == 0) return zq ? ".ORG 0" : ".text"
  n = int((k - 1) / 10); a = 20 * n; p = n > 0 ? a - 20 : 0
  k = (k - 1) % 10
  if (zq) {
    if (k == 0) return "\tRM1"
    if (k == 1) return "\tP M 12"
    if (k == 2) return sprintf("\tGOTO %d", a + 19)
    if (k == 3) return sprintf("\tPGOTO %d", p)
    if (k == 4) return "\t.DB 1, 2"
    if (k == 5) return "\tM0"
    if (k == 6) return sprintf("\tF L0 %d", a)
    if (k == 7) return "\t.NUM 4321"
    if (k == 8) return sprintf("\t.DA %d ; address for later", a + 19)
    return "\tR/S"
  }
  if (k == 0) return "\tmovl $1, %eax"
  if (k == 1) return "\taddl $12, %ebx"
  if (k == 2) return "\tjmp .+2"
  if (k == 3) return "\tjmp .-8"
  if (k == 4) return "\t.byte 1, 2"
  if (k == 5) return "\tincl %ecx"
  if (k == 6) return "\tloop ."
  if (k == 7) return "\tmovl $4321, %edx"
  if (k == 8) return sprintf("\t.long %d # address for later", a + 19)
  return "\tret"
}
AWK
  else
    # A block of a .ORG line and 8999 lines of 9-line groups, 10 cells each:
    # a jump back to the group's start among stores to registers.
    cat <<'AWK'
function code(i, zq,    k, g) {
  k = i % 9000
  if (k == 0) return zq ? ".ORG 0" : ".text"
  g = int((k - 1) / 9); k = (k - 1) % 9
  if (k == 2) return zq ? sprintf("GOTO %d", 10 * g) : "jmp ."
  if (zq) return "M" (k < 2 ? k : k - 1)
  split("eax ebx ecx edx esi edi ebp r8d r9d", r, " ")
  return "incl %" r[k + 1]
}
AWK
  fi
}

# source_pair FOLDER NAME MIX LINES: FOLDER/NAME.zql and FOLDER/NAME.s.
source_pair() {
  local folder="$1" name="$2" mix="$3" lines="$4" shape end
  if [ "$lines" -ge 1000000 ]; then shape=short; end='\n'; else shape=long; end='\r\n'; fi
  awk -v mix="$mix" -v lines="$lines" -v zq=1 -v end="$end" "$(code_awk "$shape")"'
    function comment(i) {
      if (lines >= 1000000) return zq ? ";" : "#"
      return sprintf("%s note %d on the code above", zq ? ";" : "#", i % 19)
    }
    BEGIN {
      end = end == "\\r\\n" ? "\r\n" : "\n"
      for (i = 0; i < lines; i++) {
        if (mix == "code") line = code(i, zq)
        else if (mix == "comments") line = comment(i)
        else line = i % 20 == 0 ? code(i / 20, zq) : comment(i)
        printf "%s%s", line, zq ? end : "\n"
      }
    }' >"$folder/$name.zql"
  awk -v mix="$mix" -v lines="$lines" -v zq=0 -v end="$end" "$(code_awk "$shape")"'
    function comment(i) {
      if (lines >= 1000000) return "#"
      return sprintf("# note %d on the code above", i % 19)
    }
    BEGIN {
      for (i = 0; i < lines; i++) {
        if (mix == "code") line = code(i, 0)
        else if (mix == "comments") line = comment(i)
        else line = i % 20 == 0 ? code(i / 20, 0) : comment(i)
        print line
      }
    }' >"$folder/$name.s"
}

make_inputs() {
  local folder="$1" zq="$2" mix lines count
  for mix in code comments mixed; do
    for lines in 100k 1m; do
      count=$([ "$lines" = 1m ] && echo 1000000 || echo 100000)
      source_pair "$folder" "$mix-$lines" "$mix" "$count"
      # Both must build without a message, with the same number of lines.
      "$zq" compile "$folder/$mix-$lines.zql" -o "$folder/check.zqp" >"$folder/check.txt" ||
        { echo "$mix-$lines.zql does not compile cleanly:" >&2; head -5 "$folder/check.txt" >&2; return 1; }
      as --64 -o "$folder/check.o" "$folder/$mix-$lines.s"
      [ "$(grep -c '' "$folder/$mix-$lines.zql")" = "$count" ] &&
        [ "$(grep -c '' "$folder/$mix-$lines.s")" = "$count" ] ||
        { echo "$mix-$lines: not $count lines on both sides" >&2; return 1; }
    done
  done

  # A 100-page program: start page 0, then 10000 cells of random bytes, mark 0.
  head -c 10000 /dev/urandom | od -An -v -tx1 |
    awk 'BEGIN { printf "00" } { for (i = 1; i <= NF; i++) printf "%s00", $i } END { print "" }' |
    xxd -r -p >"$folder/prog.zqp"
  [ "$(stat -c %s "$folder/prog.zqp")" = 20001 ] || { echo "prog.zqp is not 20001 bytes" >&2; return 1; }

  # A full notepad: groups 0..16383, each record a normalized number of 12
  # random digits, either sign, exponent -99..99.
  awk 'BEGIN {
    srand(12); printf "0000FF3F"
    for (r = 0; r < 4 * 16384; r++) {
      printf "%s%d", rand() < 0.5 ? "00" : "80", 1 + int(rand() * 9)
      for (d = 1; d < 12; d++) printf "%d", int(rand() * 10)
      e = int(rand() * 199) - 99; printf "%02X", e < 0 ? e + 256 : e
    }
    print ""
  }' | xxd -r -p >"$folder/note.zqn"
  [ "$(stat -c %s "$folder/note.zqn")" = 524292 ] || { echo "note.zqn is not 524292 bytes" >&2; return 1; }
  # Its listing as zq show writes it for people, and with the exact bytes.
  "$zq" show "$folder/note.zqn" >"$folder/note.txt"
  "$zq" show "$folder/note.zqn" --raw >"$folder/note.raw"
  "$zq" convert "$folder/note.txt" --kind N -o "$folder/check.zqn"
  cmp -s "$folder/check.zqn" "$folder/note.zqn" || { echo "the notepad listing does not convert back" >&2; return 1; }
}
