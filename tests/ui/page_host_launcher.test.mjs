// The launcher itself behind its real pages: tovima_page_host.exe --launcher runs the program's
// own start-up (state, catalogue, indexer, dispatcher) under Wine in a prefix of its own (a copy
// of the build's, so nothing it writes reaches other tests), and its pages run in Chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { repositoryRoot, startPageHost } from './page_host/page_host.mjs';

const template = process.env.TOVIMA_WINE_TEMPLATE ?? join(repositoryRoot, 'build', 'wineprefix');
let work;
let env;
let host;
let main;
const problems = [];

before(async () => {
  if (!existsSync(join(template, '.tovima-ready'))) {
    execFileSync(join(repositoryRoot, 'scripts', 'wine-prefix'), [template], { stdio: 'ignore' });
  }
  work = mkdtempSync(join(tmpdir(), 'tovima-launcher-pages-'));
  cpSync(template, join(work, 'prefix'), { recursive: true, verbatimSymlinks: true });
  env = { ...process.env, WINEPREFIX: join(work, 'prefix') };
  host = await startPageHost({ args: ['--launcher'], env });
  host.context.on('page', (page) => {
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(message.text());
    });
  });
  main = await host.page('main');
});

after(async () => {
  const code = await host?.close();
  if (env) execFileSync('wineserver', ['-k'], { env, stdio: 'ignore' });
  if (work) rmSync(work, { recursive: true, force: true });
  assert.equal(code, 0, `the launcher ended with ${code}; its stderr:\n${host?.native.stderr}`);
});

test('the search page finds a Windows tool of the prefix through the real dispatcher and catalogue', async () => {
  // The catalogue of a fresh prefix comes with the indexer's first scan: type again until then.
  const query = main.locator('#query');
  const deadline = Date.now() + 60000;
  for (;;) {
    await query.fill('');
    await query.pressSequentially('notepad', { delay: 30 });
    const found = await main
      .waitForFunction(() => [...document.querySelectorAll('#results .name')].some((name) => name.textContent === 'Notepad'),
        null, { timeout: 3000 })
      .then(() => true, () => false);
    if (found) break;
    assert.ok(Date.now() < deadline, 'no "Notepad" among the results within a minute');
  }
});

test('the commands answer the pages with the launcher state', async () => {
  const call = (command, args) =>
    main.evaluate(
      ([command, args]) => window.__TOVIMA__.invoke(command, args).then((value) => ({ value }), (error) => ({ error })),
      [command, args],
    );
  // A fresh prefix holds no settings file: the defaults.
  const settings = await call('get_settings', {});
  assert.deepEqual(settings.value, {
    hotkey: 'Alt+Space',
    hotkey_alt: null,
    autostart: false,
    language: 'auto',
    sources: { start_menu: true, store: true, app_paths: true, system: true, settings_pages: true },
    chrome: 'auto',
    accent: null,
    max_results: 8,
  });
  assert.deepEqual(await call('teleport', {}), { error: 'command "teleport" not found' });
});

test('the real pages load from the embedded table under their policy without a refusal or an error', () => {
  assert.deepEqual(problems, []);
  assert.deepEqual(host.failures, []);
  assert.deepEqual(host.errors, []);
});
