// The launcher itself behind its real pages: tovima_page_host.exe --launcher runs the program's
// own start-up (state, catalogue, indexer, dispatcher) under Wine in a prefix of its own (a copy
// of the build's without its data folder, so nothing it writes reaches other tests), and its
// pages run in Chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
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
  work = mkdtempSync(join(tmpdir(), 'tovima-launcher-pages-'));
  // Without the build prefix's data folder: the launcher starts with no settings or lists.
  execFileSync(join(repositoryRoot, 'scripts', 'wine-prefix-copy'), [template, join(work, 'prefix')], {
    stdio: 'ignore',
  });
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

// Every message the bridge of `page` posts to the native side, recorded in the page.
async function recordMessages(page) {
  await page.evaluate(() => {
    const channel = window.chrome.webview;
    const post = channel.postMessage.bind(channel);
    window.sentMessages = [];
    channel.postMessage = (message) => {
      window.sentMessages.push(JSON.parse(JSON.stringify(message)));
      post(message);
    };
  });
}

test('each keystroke sends one search, in order, and the results are the ranked catalogue', async () => {
  await recordMessages(main);
  await main.locator('#query').fill('');
  await main.locator('#query').pressSequentially('notep', { delay: 30 });
  await main.waitForFunction(() => document.querySelector('#row-0 .name')?.textContent === 'Notepad');
  const searches = await main.evaluate(() => window.sentMessages.filter((message) => message.command === 'search'));
  assert.deepEqual(searches.map((message) => message.args.query), ['n', 'no', 'not', 'note', 'notep']);
  const ids = searches.map((message) => message.id);
  assert.deepEqual(ids, [...ids].sort((a, b) => a - b));
  assert.equal(await main.$eval('#row-0 .name', (name) => name.querySelector('mark')?.textContent), 'Notep');
});

test('a late icon patches its row in place, and the window fits the panel and its results', async () => {
  // A tool not searched before: its icon is made after the reply and arrives as an event.
  await main.locator('#query').fill('regedit');
  await main.waitForSelector('#row-0');
  await main.evaluate(() => {
    window.rowsRemoved = 0;
    new MutationObserver((changes) => {
      for (const change of changes) window.rowsRemoved += change.removedNodes.length;
    }).observe(document.getElementById('results'), { childList: true });
  });
  await main.waitForSelector('#row-0 img.icon', { timeout: 30000 });
  assert.equal(await main.evaluate(() => window.rowsRemoved), 0);
  await main.waitForFunction(() => Math.ceil(document.getElementById('shell').getBoundingClientRect().height) === window.innerHeight);
});

test('Escape clears the query, a second one hides the launcher', async () => {
  await main.focus('#query');
  await main.keyboard.press('Escape');
  assert.equal(await main.$eval('#query', (query) => query.value), '');
  await main.keyboard.press('Escape');
  await main.waitForFunction(() => window.sentMessages.some((message) => message.command === 'hide_window'));
});

// The notice's text and its hint, as the search page shows them.
const noticeParts = (page) =>
  page.$eval('#notice', (notice) => ({
    shown: !notice.hidden,
    text: notice.firstChild?.nodeType === Node.TEXT_NODE ? notice.firstChild.textContent : '',
    hint: notice.querySelector('.hint')?.textContent ?? '',
  }));

test('Enter, Ctrl+Enter and Ctrl+Shift+Enter reach the launcher; its failures show the notice texts', async () => {
  // Windows Update is a Settings page: Wine opens no ms-settings: address, and it has no file.
  // A failed start's error names the item; a refused reveal's does not.
  const english = (await main.evaluate(() => document.documentElement.lang)) === 'en';
  const failed = english ? 'Could not open Windows Update.' : 'Não foi possível abrir Windows Update.';
  const revealHint = english
    ? 'Ctrl+Shift+Enter opens the program folder.'
    : 'Ctrl+Shift+Enter abre a pasta do programa.';
  const notAFile = english ? 'This item is not a file on disk.' : 'Este item não é um arquivo no disco.';
  const noAssociation = english
    ? 'Windows does not know what to open this item with.'
    : 'O Windows não sabe com o que abrir este item.';

  await main.locator('#query').fill('windows update');
  await main.waitForFunction(() => document.querySelector('#row-0 .name')?.textContent === 'Windows Update');
  // The arrows move the selection round the real list and back.
  const selected = () => main.$eval('#query', (query) => query.getAttribute('aria-activedescendant'));
  const rows = await main.$$eval('#results .row', (list) => list.length);
  await main.keyboard.press('ArrowUp');
  assert.equal(await selected(), `row-${rows - 1}`);
  await main.keyboard.press('ArrowDown');
  assert.equal(await selected(), 'row-0');

  for (const [keys, elevated] of [['Enter', false], ['Control+Enter', true]]) {
    await main.evaluate(() => (window.sentMessages = []));
    await main.keyboard.press(keys);
    await main.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 15000 });
    const launches = await main.evaluate(() => window.sentMessages.filter((message) => message.command === 'launch'));
    assert.equal(launches.length, 1, keys);
    assert.equal(launches[0].args.elevated, elevated, keys);
    assert.deepEqual(await noticeParts(main), { shown: true, text: failed, hint: `Windows Update: ${noAssociation} — ${revealHint}` }, keys);
    // The results stay for another try; the notice goes with the next keystroke.
    await main.locator('#query').press('End');
    await main.locator('#query').pressSequentially(' ');
    await main.waitForFunction(() => document.getElementById('notice').hidden);
    await main.locator('#query').press('Backspace');
    await main.waitForFunction(() => document.querySelector('#row-0 .name')?.textContent === 'Windows Update');
  }

  await main.keyboard.press('Control+Shift+Enter');
  await main.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: 15000 });
  assert.deepEqual(await noticeParts(main), { shown: true, text: failed, hint: notAFile });
  await main.locator('#query').fill('');
});

test('the maintenance buttons clear the icon cache and the usage history in the launcher', async () => {
  await main.focus('#query');
  await main.keyboard.press('Control+Comma');
  const settings = await host.page('settings');
  await settings.waitForFunction(() => document.getElementById('set-hotkey').value === 'Alt+Space');
  const english = (await settings.evaluate(() => document.documentElement.lang)) === 'en';
  await settings.click('#tab-manutencao');
  for (const [button, text] of [
    ['#set-clear-icons', english ? 'Icon cache cleared; they come back as you search.' : 'Cache de ícones limpo; eles voltam conforme a busca.'],
    ['#set-clear-usage', english ? 'Usage history cleared.' : 'Histórico de uso apagado.'],
  ]) {
    await settings.$eval('#set-status', (line) => (line.textContent = ''));
    await settings.click(button);
    // "Clearing…" shows while the launcher works; the answer replaces it.
    await settings.waitForFunction(() => !['', 'Clearing…', 'Limpando…'].includes(document.getElementById('set-status').textContent));
    assert.equal(await settings.$eval('#set-status', (line) => line.textContent), text, button);
  }
  const closed = host.nextLine('close', (line) => line.label === 'settings', { timeout: 30000 });
  await settings.keyboard.press('Escape');
  await closed;
});

test('Ctrl+Comma opens the settings page with the stored settings and the real counts; reindex renews them', async () => {
  await main.focus('#query');
  await main.keyboard.press('Control+Comma');
  const settings = await host.page('settings');
  await settings.waitForFunction(() => document.getElementById('set-hotkey').value === 'Alt+Space');
  const counts = () => settings.$$eval('.count', (list) => list.map((count) => count.textContent));
  for (const count of await counts()) assert.match(count, /^\(\d+\)$/);
  assert.match(await settings.$eval('#about-version', (version) => version.textContent), /^(Version|Versão) 1\.0\.1$/);
  await settings.click('#tab-manutencao');
  await settings.click('#set-reindex');
  await settings.waitForFunction(
    () => /^\d+ (items|itens) (in|em) \d+ms\.$/.test(document.getElementById('set-status').textContent),
    null,
    { timeout: 60000 },
  );
  for (const count of await counts()) assert.match(count, /^\(\d+\)$/);
  const closed = host.nextLine('close', (line) => line.label === 'settings', { timeout: 30000 });
  await settings.keyboard.press('Escape');
  await closed;
});

test('the settings page stores a change, snaps a refused one back and switches the language on the spot', async () => {
  await main.focus('#query');
  await main.keyboard.press('Control+Comma');
  const settings = await host.page('settings');
  await settings.waitForFunction(() => document.getElementById('set-hotkey').value === 'Alt+Space');
  // Runs `act` and waits for the status line that answers it.
  const answered = async (act) => {
    await settings.$eval('#set-status', (line) => (line.textContent = ''));
    await act();
    await settings.waitForFunction(() => document.getElementById('set-status').textContent !== '');
    return settings.$eval('#set-status', (line) => line.textContent);
  };

  await settings.click('#tab-aparencia');
  await settings.fill('#set-max-results', '12');
  assert.equal(await answered(() => settings.press('#set-max-results', 'Enter')), 'Saved.');
  assert.equal(await settings.$eval('#set-max-results', (field) => field.value), '12');

  // The last source switched off is refused by the native side, and its switch comes back on.
  await settings.click('#tab-fontes');
  const toggles = await settings.$$eval('[data-source]', (list) => list.map((toggle) => toggle.id));
  for (const id of toggles.slice(0, -1)) {
    assert.equal(await answered(() => settings.click(`label:has(#${id})`)), 'Saved.');
  }
  const refusal = await answered(() => settings.click(`label:has(#${toggles.at(-1)})`));
  assert.notEqual(refusal, 'Saved.');
  assert.equal(await settings.$eval(`#${toggles.at(-1)}`, (toggle) => toggle.checked), true);

  for (const [value, tab, saved] of [
    ['pt-br', 'Geral', 'Salvo.'],
    ['en', 'General', 'Saved.'],
  ]) {
    await settings.click('#tab-geral');
    await settings.click('#set-language .picker-trigger');
    assert.equal(await answered(() => settings.click(`#set-language [data-value="${value}"]`)), saved);
    assert.equal(await settings.$eval('#tab-geral', (element) => element.textContent), tab);
  }
});

test('the real pages load from the embedded table under their policy without a refusal or an error', () => {
  assert.deepEqual(problems, []);
  assert.deepEqual(host.failures, []);
  assert.deepEqual(host.errors, []);
});
