#!/bin/bash
# The syntax of udev rule files, for a udev without `udevadm verify` (Debian 12's): every line a
# comment or a list of KEY[{attribute}] OPERATOR "value" joined by commas, match operators on
# match keys and assignments on the others, and every GOTO with its LABEL.
set -euo pipefail
status=0
for file in "$@"; do
  awk -v file="$file" '
    function fail(why) { printf "%s:%d: %s: %s\n", file, NR, why, $0; bad = 1 }
    /^[ \t]*(#|$)/ { next }
    /\\$/ { fail("continued line"); next }
    {
      line = $0
      while (length(line) > 0) {
        if (!match(line, /^[ \t]*[A-Z_]+(\{[A-Za-z0-9_]+\})?[ \t]*(==|!=|\+=|-=|:=|=)[ \t]*"[^"]*"[ \t]*(,|$)/)) {
          fail("not KEY OP \"VALUE\""); break
        }
        item = substr(line, 1, RLENGTH); line = substr(line, RLENGTH + 1)
        key = item; sub(/^[ \t]*/, "", key); sub(/[{ \t=!+:-].*/, "", key)
        op = item; sub(/^[^=!+:-]*/, "", op); op = substr(op, 1, 2); if (op !~ /^(==|!=|\+=|-=|:=)$/) op = "="
        value = item; sub(/^[^"]*"/, "", value); sub(/".*/, "", value)
        matching = (op == "==" || op == "!=")
        if (matching && key !~ /^(ACTION|DEVPATH|KERNEL|KERNELS|NAME|SYMLINK|SUBSYSTEM|SUBSYSTEMS|DRIVER|DRIVERS|ATTR|ATTRS|SYSCTL|ENV|CONST|TAG|TAGS|TEST|PROGRAM|RESULT)$/)
          fail("no match key: " key)
        if (!matching && key !~ /^(NAME|SYMLINK|OWNER|GROUP|MODE|SECLABEL|ATTR|SYSCTL|ENV|TAG|RUN|LABEL|GOTO|IMPORT|OPTIONS)$/)
          fail("no assignment key: " key)
        if (key == "GOTO") gotos[value] = NR
        if (key == "LABEL") labels[value] = 1
      }
    }
    END {
      for (g in gotos) if (!(g in labels)) { printf "%s:%d: GOTO \"%s\" has no LABEL\n", file, gotos[g], g; bad = 1 }
      exit bad
    }' "$file" || status=1
done
exit $status
