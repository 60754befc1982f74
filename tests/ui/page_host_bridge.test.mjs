// The page bridge end to end: the bridge test pages in Chromium, the native side under Wine
// (tovima_page_host.exe --bridge-test: the program's window framework, router, permissions
// and asset protocol with the test commands of tests/page_host/test_commands.h).
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { repositoryRoot, startPageHost } from './page_host/page_host.mjs';

const origin = 'https://tovima.invalid';
let host;
let main;
let settings;

const invoke = (page, command, args) =>
  page.evaluate(
    ([command, args]) =>
      window.__TOVIMA__.invoke(command, args).then(
        (value) => ({ value }),
        (error) => ({ error }),
      ),
    [command, args],
  );
const windowOp = (page, op, ...args) =>
  page.evaluate(
    ([op, args]) =>
      window.__TOVIMA__.window[op](...args).then(
        (value) => ({ value }),
        (error) => ({ error }),
      ),
    [op, args],
  );

before(async () => {
  host = await startPageHost({ args: ['--bridge-test'] });
  main = await host.page('main');
  settings = await host.page('settings');
});

after(async () => {
  const code = await host?.close();
  assert.equal(code, 0, `the native side ended with ${code}; its stderr:\n${host?.native.stderr}`);
});

test('a command answers with its reply, its error, or the unknown command error', async () => {
  const cases = [
    ['echo', { text: 'olá, Tovima', n: 3, list: [1, null] }, { value: { text: 'olá, Tovima', n: 3, list: [1, null] } }],
    ['echo_from_thread', { from: 'another thread' }, { value: { from: 'another thread' } }],
    ['fail', { message: 'O Tovima não encontrou "x"' }, { error: 'O Tovima não encontrou "x"' }],
    ['teleport', {}, { error: 'command "teleport" not found' }],
  ];
  for (const [command, args, expected] of cases) {
    assert.deepEqual(await invoke(main, command, args), expected, command);
  }
  // The second window's page has its own calls and ids.
  assert.deepEqual(await invoke(settings, 'echo', { from: 'settings' }), { value: { from: 'settings' } });
});

test('events from the native side reach every page that listens for them', async () => {
  for (const page of [main, settings]) {
    await page.evaluate(() => {
      window.received = [];
      window.__TOVIMA__.listen('tovima://test', (event) => window.received.push(event.payload));
    });
  }
  await invoke(main, 'emit', { event: 'tovima://test', payload: { n: 1, text: 'um' } });
  await invoke(settings, 'emit', { event: 'tovima://test', payload: [2] });
  await invoke(main, 'emit', { event: 'tovima://unheard', payload: 3 });
  for (const page of [main, settings]) {
    await page.waitForFunction(() => window.received.length >= 2);
    assert.deepEqual(await page.evaluate(() => window.received), [{ n: 1, text: 'um' }, [2]]);
  }
});

test('window operations reach the native window', async () => {
  assert.deepEqual(await windowOp(main, 'scaleFactor'), { value: 1 });
  assert.deepEqual(await windowOp(main, 'innerSize'), { value: { width: 480, height: 320 } });

  const resized = host.nextLine('resize', (line) => line.label === 'main' && line.width === 400);
  assert.deepEqual(await windowOp(main, 'setSize', 400, 250), { value: undefined });
  assert.deepEqual(await windowOp(main, 'innerSize'), { value: { width: 400, height: 250 } });
  assert.deepEqual(await invoke(main, 'window_state', { label: 'main' }), {
    value: { visible: true, width: 400, height: 250 },
  });
  // The page's viewport follows the native window.
  assert.deepEqual(await resized, { kind: 'resize', label: 'main', width: 400, height: 250 });
  await main.waitForFunction(() => window.innerWidth === 400 && window.innerHeight === 250);

  assert.equal((await invoke(main, 'window_state', { label: 'settings' })).value.visible, false);
  assert.deepEqual(await windowOp(settings, 'show'), { value: undefined });
  assert.deepEqual(await windowOp(settings, 'setFocus'), { value: undefined });
  assert.equal((await invoke(main, 'window_state', { label: 'settings' })).value.visible, true);

  const closed = host.nextLine('close', (line) => line.label === 'settings');
  await settings.evaluate(() => {
    window.__TOVIMA__.window.close();  // the page goes with its window: no answer to wait for
  });
  await closed;
  assert.deepEqual(await invoke(main, 'window_state', { label: 'settings' }), { value: null });
});

test('the page policy runs our scripts and refuses inline scripts and scripts of other origins', async () => {
  const seen = await main.evaluate(() => ({
    pageScript: window.pageScriptRan === true,
    inline: window.inlineScriptRan === true,
    refused: window.refused,
  }));
  assert.equal(seen.pageScript, true);
  assert.equal(seen.inline, false);
  assert.deepEqual(
    seen.refused.map((r) => r.blocked).sort(),
    ['https://elsewhere.invalid/foreign.js', 'inline'],
  );
  // Refused by the policy, not fetched and then refused: the native side never saw it.
  assert.ok(host.requests.includes(`${origin}/bridge-test.js`));
  assert.ok(!host.requests.some((uri) => !uri.startsWith(`${origin}/`)), host.requests.join('\n'));

  // The policy came from the native side, with the injected script admitted by its hash.
  const bridgeHash = createHash('sha256')
    .update(readFileSync(join(repositoryRoot, 'src', 'desktop', 'bridge', 'bridge.js')))
    .digest('base64');
  const page = await host.request(`${origin}/bridge.html`);
  const policy = new Map(page.headers).get('Content-Security-Policy');
  assert.match(policy, /(^|; )default-src 'self'(;|$)/);
  assert.ok(policy.split('; ').find((d) => d.startsWith('script-src ')).split(' ').includes(`'sha256-${bridgeHash}'`), policy);
});

test('requests outside our origin are refused and missing files are not found', async () => {
  const answers = {};
  for (const uri of ['https://elsewhere.invalid/x.js', 'http://tovima.invalid/bridge.html', `${origin}/missing.js`]) {
    const { status, body } = await host.request(uri);
    answers[uri] = { status, body };
  }
  assert.deepEqual(answers, {
    'https://elsewhere.invalid/x.js': { status: 403, body: '' },
    'http://tovima.invalid/bridge.html': { status: 403, body: '' },
    [`${origin}/missing.js`]: { status: 404, body: '' },
  });
  // From the page itself: the policy refuses a fetch elsewhere; our origin answers 404.
  const fetched = await main.evaluate(async () => {
    const elsewhere = await fetch('https://elsewhere.invalid/data').then((r) => r.status, () => 'refused');
    const missing = await fetch('/missing.js').then((r) => r.status, () => 'refused');
    return { elsewhere, missing };
  });
  assert.deepEqual(fetched, { elsewhere: 'refused', missing: 404 });
});

test('a drag region starts a native drag only when pressed on itself, once per single press', async () => {
  const before = host.drags.length;
  await main.click('#plain');
  await main.click('#inside');                    // a child of a region, not marked itself
  await main.click('#valued');                    // marked, but with a value
  await main.click('#region', { button: 'right' });
  const drag = host.nextLine('drag');
  await main.click('#region');
  assert.deepEqual(await drag, { kind: 'drag', label: 'main' });
  // Lines come in the order the page sent them: none of the presses before made a drag.
  assert.deepEqual(host.drags.slice(before), ['main']);
});

test('a document of another origin in our window reaches nothing', async () => {
  // A document of another origin that does load (served here by the test itself, ahead of
  // the page host's routing) has the bridge refused by the native side.
  await main.route('https://elsewhere.invalid/page.html', (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<p>elsewhere</p>' }));
  await main.goto('https://elsewhere.invalid/page.html');
  const refusal = 'a page of https://elsewhere.invalid/page.html may not use the bridge: only our own pages may';
  assert.deepEqual(await invoke(main, 'echo', { x: 1 }), { error: refusal });
  assert.deepEqual(await windowOp(main, 'innerSize'), { error: refusal });
  // Left to the page host, a document elsewhere is refused outright.
  const refused = main.waitForResponse('https://elsewhere.invalid/');
  await main.goto('https://elsewhere.invalid/').catch(() => {});
  assert.equal((await refused).status(), 403);
  assert.deepEqual(host.errors, []);
  assert.deepEqual(host.failures, []);
});
