// Drives code-server (VS Code in a browser) with the zq extension through Chromium: opens a
// source with faults and a Cyrillic comment and checks what a user sees: the compiler's
// messages in the Problems panel at their lines, a hover on a command, and go to definition.
// Usage: node code-server-check.mjs TOOLS_DIR EXTENSIONS_DIR WORK_DIR ZQ [SCREENSHOT_DIR]
// TOOLS_DIR holds node_modules/code-server and node_modules/playwright-core.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

const [tools, extensions, work, zq, shots] = process.argv.slice(2);
const require = createRequire(path.join(tools, 'package.json'));
const { chromium } = require('playwright-core');

// The faults: two unknown characters on line 3, and on line 7 a letter code may not hold
// and two unknown commands behind Cyrillic letters, whose columns VS Code counts in UTF-16
// units (one each), as the protocol does. Line 6 uses the label of line 2.
const source =
  '; Проверка: метки и ошибки\n' +
  'START: CX        ; очистка\n' +
  '  QQ\n' +
  '  K X!=0 5\n' +
  '  PP RM 9001\n' +
  '  F L0 START\n' +
  '  CX ЖЖ\n';

const failures = [];
function expect(ok, what, seen) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(`${what}\n  seen: ${seen}`);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function findChromium() {
  if (process.env.ZQ_CHROMIUM) return process.env.ZQ_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return '';
}

async function waitForServer(port, child, ms) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`code-server ended (${child.exitCode})`);
    try {
      const r = await fetch(`http://127.0.0.1:${port}/healthz`);
      if (r.ok) return;
    } catch {}
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error('code-server did not answer');
}

const folder = path.join(work, 'project');
const userData = path.join(work, 'user-data');
fs.mkdirSync(folder, { recursive: true });
fs.mkdirSync(path.join(userData, 'User'), { recursive: true });
fs.writeFileSync(path.join(folder, 'prog.zql'), source);
fs.writeFileSync(path.join(userData, 'User', 'settings.json'), JSON.stringify({
  'zq.path': zq,
  'security.workspace.trust.enabled': false,
  'workbench.startupEditor': 'none',
  'workbench.tips.enabled': false,
  'extensions.autoCheckUpdates': false,
  'extensions.autoUpdate': false,
  'telemetry.telemetryLevel': 'off',
  'update.mode': 'none',
}));

const port = await freePort();
const log = fs.openSync(path.join(work, 'code-server.log'), 'w');
const server = spawn(process.execPath, [
  path.join(tools, 'node_modules', 'code-server', 'out', 'node', 'entry.js'),
  '--auth', 'none', '--bind-addr', `127.0.0.1:${port}`, '--disable-telemetry', '--disable-update-check',
  '--disable-workspace-trust', '--disable-getting-started-override', '--user-data-dir', userData,
  '--extensions-dir', extensions, folder,
], { stdio: ['ignore', log, log], detached: true });
// A stop (the test's timeout, Ctrl-C) ends code-server and the language server under it too.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => {
    try { process.kill(-server.pid, 'SIGTERM'); } catch {}
    process.exit(1);
  });
}

let browser;
try {
  await waitForServer(port, server, 60000);
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const shot = async (name) => { if (shots) await page.screenshot({ path: path.join(shots, name) }); };
  await page.goto(`http://127.0.0.1:${port}/?folder=${encodeURIComponent(folder)}`);
  await page.locator('.monaco-workbench').waitFor({ timeout: 60000 });

  // Open the source from the explorer, as a user would.
  await page.locator('.explorer-folders-view .monaco-list-row', { hasText: 'prog.zql' }).click({ timeout: 30000 });
  await page.locator('.monaco-editor .view-line', { hasText: 'F L0 START' }).waitFor({ timeout: 30000 });

  // The Problems panel: each message with its line and column as the editor counts them.
  await page.keyboard.press('Control+Shift+M');
  const problems = page.locator('.markers-panel .monaco-list-row');
  const wanted = [['E009', '[Ln 3, Col 3]'], ['E009', '[Ln 3, Col 4]'], ['E002', '[Ln 7, Col 6]'],
    ['E009', '[Ln 7, Col 6]'], ['E009', '[Ln 7, Col 7]']];
  const shows = (rows, [code, at]) => rows.some((r) => r.includes(code) && r.includes(at));
  let rows = [];
  for (const deadline = Date.now() + 30000; Date.now() < deadline; await page.waitForTimeout(200)) {
    rows = await problems.allInnerTexts();
    if (wanted.every((w) => shows(rows, w))) break;
  }
  const text = rows.map((r) => r.replace(/\s+/g, ' ')).join('\n');
  console.log(text);
  for (const w of wanted) expect(shows(rows, w), `Problems shows ${w[0]} at ${w[1]}`, text);
  await shot('problems.png');

  // Hover on the command K X!=0 5 of line 4.
  const line4 = page.locator('.monaco-editor .view-line', { hasText: 'K X!=0 5' });
  const box = await line4.locator('span span', { hasText: 'K' }).first().boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const hover = page.locator('.monaco-hover-content');
  await hover.first().waitFor({ timeout: 15000 }).catch(() => {});
  const hoverText = (await hover.allInnerTexts()).join(' ');
  expect(hoverText.includes('K X!=0 5') && hoverText.includes('75h'), 'hover on K X!=0 5 tells its code', hoverText);
  await shot('hover.png');
  await page.keyboard.press('Escape');

  // Go to definition from the use of START on line 6: the cursor lands on line 2.
  const use = page.locator('.monaco-editor .view-line', { hasText: 'F L0 START' }).locator('span span', { hasText: 'START' });
  await use.first().click();
  await page.keyboard.press('F12');
  const status = page.locator('#status\\.editor\\.selection');
  await page.waitForFunction(() => /Ln 2,/.test(document.querySelector('#status\\.editor\\.selection')?.innerText || ''),
    null, { timeout: 15000 }).catch(() => {});
  const where = await status.innerText().catch(() => 'no status');
  expect(/Ln 2, Col 1\b/.test(where), 'go to definition on START reaches line 2', where);
  await shot('definition.png');
} catch (e) {
  failures.push(String(e && e.stack || e));
} finally {
  if (browser) await browser.close().catch(() => {});
  try { process.kill(-server.pid, 'SIGTERM'); } catch {}
}
if (failures.length) {
  console.log(`${failures.length} failed:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log('all checks passed');
