#!/bin/bash
# The VS Code extension of editors/vscode in code-server, driven through Chromium: the compiler's
# messages in the Problems panel, a hover and go to definition (code-server-check.mjs).
# Usage: code-server-test.sh ZQ SOURCE_DIR. Skips (77) with the reason when code-server, Chromium
# or the extension's packages are missing: `make vscode-test` installs them.
set -uo pipefail
zq=$1
src=$2
tools=${ZQ_CODE_SERVER_DIR:-$HOME/.cache/zq/code-server}
skip() { echo "SKIPPED: $* (make vscode-test installs it)"; exit 77; }

command -v node >/dev/null || skip "no node here"
command -v npm >/dev/null || skip "no npm here"
[ -f "$tools/node_modules/code-server/out/node/entry.js" ] || skip "no code-server in $tools"
[ -f "$tools/node_modules/playwright-core/package.json" ] || skip "no playwright-core in $tools"
command -v "${ZQ_CHROMIUM:-chromium}" >/dev/null || skip "no chromium on PATH"

work=$(mktemp -d "${TMPDIR:-/tmp}/zq-code-server.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
ext="$work/extensions/zq.zq-lsp-0.1.0"
mkdir -p "$ext"
cp -r "$src/editors/vscode/." "$ext/"
rm -rf "$ext/node_modules"
# The extension's own packages, exactly as its lock file names them, from npm's cache.
if ! (cd "$ext" && npm ci --omit=dev --offline --no-audit --no-fund >"$work/npm.log" 2>&1); then
  cat "$work/npm.log"
  skip "the extension's packages are not in npm's cache"
fi
timeout 180 node "$src/tests/lsp/vscode/code-server-check.mjs" "$tools" "$work/extensions" "$work/run" "$zq" \
  ${ZQ_SCREENSHOTS:+"$ZQ_SCREENSHOTS"}
status=$?
[ $status -eq 0 ] || { echo "code-server's log:"; tail -40 "$work/run/code-server.log" 2>/dev/null; }
exit $status
