// Starts `zq lsp` for *.zql sources over standard input and output. Everything an editor shows
// (the compiler's messages, hovers, completion, highlighting) comes from the server.
'use strict';
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function zqProgram() {
  return vscode.workspace.getConfiguration('zq').get('path') || 'zq';
}

async function start() {
  const command = zqProgram();
  const server = { command, args: ['lsp'] };
  client = new LanguageClient('zq', 'zq lsp', { run: server, debug: server }, {
    documentSelector: [{ language: 'zql' }],
  });
  try {
    await client.start();
  } catch (e) {
    // A zq that is missing or too old: say which program was tried and how to point at another.
    vscode.window.showErrorMessage(`zq lsp did not start from "${command}": ${e.message}. Set zq.path to the zq program.`);
  }
}

async function stop() {
  const running = client;
  client = undefined;
  if (running && running.isRunning()) await running.stop();
}

async function activate(context) {
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration(async (e) => {
    if (!e.affectsConfiguration('zq.path')) return;
    await stop();
    await start();
  }));
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
