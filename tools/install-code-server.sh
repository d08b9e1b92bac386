#!/bin/bash
# Installs code-server (VS Code served to a browser) and playwright-core from npm into DIR, for the
# test of the VS Code extension, and puts the extension's own packages into npm's cache. Run again,
# it does nothing while DIR holds the same versions. Usage: install-code-server.sh DIR SOURCE_DIR
set -euo pipefail
dir=$1
src=$2
# code-server 4.99 is the last line whose engines accept Node 20, this machine's (Debian 12's own
# nodejs is 18, with no npm).
want="code-server@4.99.4 playwright-core@1.66.1"
if [ "$(cat "$dir/.installed" 2>/dev/null)" = "$want" ]; then exit 0; fi
# Without the Node it needs, nothing is installed and the test skips, saying why: the extension
# is an extra of the language server, not a reason to stop the rest of the checks.
no() { echo "install-code-server: NOT INSTALLED, the VS Code test will skip: $*" >&2; exit 0; }
command -v npm >/dev/null || no "no npm here"
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null) || no "no node here"
[ "$node_major" = 20 ] || no "$want needs Node 20, this is Node $node_major"
command -v rg >/dev/null || { echo "install-code-server: no rg here (Debian's ripgrep)"; exit 1; }

new="$dir.new.$$"
rm -rf "$new"
mkdir -p "$new/tmp"
trap 'rm -rf "$new"' EXIT
echo '{ "private": true }' >"$new/package.json"
# VS Code's ripgrep package fetches its binary from a release page this machine cannot reach; it
# takes one from its download cache first, so Debian's rg goes there under the name it looks for.
mkdir -p "$new/tmp/vscode-ripgrep-cache-1.15.11"
tar -C "$(dirname "$(command -v rg)")" -czf "$new/tmp/vscode-ripgrep-cache-1.15.11/ripgrep-v13.0.0-10-x86_64-unknown-linux-musl.tar.gz" rg
echo "Installing $want into $dir (native modules are built: a few minutes)"
# code-server's own install step runs npm again as root and then npx node-gyp: it asks for both.
(cd "$new" && TMPDIR="$new/tmp" npm_config_unsafe_perm=true npm_config_yes=true \
  npm install --no-audit --no-fund --foreground-scripts $want >"$new/install.log" 2>&1) ||
  { tail -40 "$new/install.log"; exit 1; }
# The extension's packages, as its lock file names them, so that the test installs them offline.
mkdir -p "$new/client"
cp "$src/editors/vscode/package.json" "$src/editors/vscode/package-lock.json" "$new/client/"
(cd "$new/client" && npm ci --omit=dev --no-audit --no-fund >/dev/null)
rm -rf "$new/tmp" "$new/client"
rm -rf "$dir"
mv "$new" "$dir"
trap - EXIT
echo "$want" >"$dir/.installed"
