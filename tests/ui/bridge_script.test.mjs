// The injected bridge script's protocol, run in Node against a fake host channel and a fake
// document: what it posts for each operation, how it settles promises from replies, how it
// hands events to handlers, and which presses start a drag. No browser needed.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

const script = readFileSync(new URL('../../src/desktop/bridge/bridge.js', import.meta.url), 'utf8');

function load() {
  const posted = [];
  const messageListeners = [];
  const pressListeners = [];
  const window = {
    chrome: {
      webview: {
        postMessage: (message) => posted.push(JSON.parse(JSON.stringify(message))),
        addEventListener: (type, listener) => {
          if (type === 'message') messageListeners.push(listener);
        },
      },
    },
  };
  const document = {
    addEventListener: (type, listener, capture) => {
      if (type === 'mousedown') pressListeners.push({ listener, capture });
    },
  };
  window.window = window;
  window.document = document;
  const context = vm.createContext({ window, document, setTimeout, Promise, Map, Object, String });
  vm.runInContext(script, context);
  const deliver = (data) => messageListeners.forEach((listener) => listener({ data }));
  return { bridge: window.__TOVIMA__, posted, deliver, pressListeners, window };
}

function press(pressListeners, target, { button = 0, detail = 1 } = {}) {
  const record = { prevented: false, stopped: false };
  const event = {
    button,
    detail,
    target,
    preventDefault: () => (record.prevented = true),
    stopImmediatePropagation: () => (record.stopped = true),
  };
  pressListeners.forEach(({ listener }) => listener(event));
  return record;
}

const element = (attributes) => ({ getAttribute: (name) => (name in attributes ? attributes[name] : null) });

test('invoke posts the call and settles with the reply', async () => {
  const { bridge, posted, deliver } = load();
  const found = bridge.invoke('search', { query: 'co', limit: 8 });
  const failed = bridge.invoke('launch', { id: 'x', elevated: false });
  const bare = bridge.invoke('ui_config');
  assert.deepEqual(posted, [
    { id: 1, kind: 'invoke', command: 'search', args: { query: 'co', limit: 8 } },
    { id: 2, kind: 'invoke', command: 'launch', args: { id: 'x', elevated: false } },
    { id: 3, kind: 'invoke', command: 'ui_config', args: {} },
  ]);
  deliver({ kind: 'reply', id: 2, ok: false, error: 'Could not open x.' });
  deliver({ kind: 'reply', id: 1, ok: true, value: { items: [], indexing: false, total: 3 } });
  deliver({ kind: 'reply', id: 3, ok: true, value: null });
  assert.deepEqual(await found, { items: [], indexing: false, total: 3 });
  await assert.rejects(failed, (error) => error === 'Could not open x.');
  assert.equal(await bare, null);
});

test('replies for unknown ids and stray data are ignored', async () => {
  const { bridge, deliver } = load();
  const call = bridge.invoke('index_stats');
  deliver({ kind: 'reply', id: 99, ok: true, value: 1 });
  deliver('text');
  deliver(null);
  deliver({ kind: 'reply', id: 1, ok: true, value: 2 });
  deliver({ kind: 'reply', id: 1, ok: true, value: 3 });
  assert.equal(await call, 2);
});

test('listen subscribes once per name and hands every later event to each handler', () => {
  const { bridge, posted, deliver } = load();
  const seen = [];
  // The handler's object comes from the script's realm: compare its plain form.
  const plain = (value) => JSON.parse(JSON.stringify(value));
  bridge.listen('tovima://reindexed', (e) => seen.push(['a', plain(e)]));
  bridge.listen('tovima://reindexed', (e) => seen.push(['b', plain(e)]));
  bridge.listen('tovima://shown', (e) => seen.push(['shown', plain(e)]));
  assert.deepEqual(posted, [
    { id: 1, kind: 'listen', event: 'tovima://reindexed' },
    { id: 2, kind: 'listen', event: 'tovima://shown' },
  ]);
  deliver({ kind: 'event', event: 'tovima://reindexed', payload: { total: 812 } });
  deliver({ kind: 'event', event: 'tovima://icons', payload: { icons: [] } });
  deliver({ kind: 'event', event: 'tovima://shown', payload: null });
  assert.deepEqual(seen, [
    ['a', { payload: { total: 812 } }],
    ['b', { payload: { total: 812 } }],
    ['shown', { payload: null }],
  ]);
});

test('window operations post their op and resolve as the pages expect', async () => {
  const { bridge, posted, deliver } = load();
  const scale = bridge.window.scaleFactor();
  const size = bridge.window.innerSize();
  const resized = bridge.window.setSize(792, 226);
  const shown = bridge.window.show();
  const focused = bridge.window.setFocus();
  const closed = bridge.window.close();
  assert.deepEqual(posted, [
    { id: 1, kind: 'window', op: 'scaleFactor' },
    { id: 2, kind: 'window', op: 'innerSize' },
    { id: 3, kind: 'window', op: 'setSize', width: 792, height: 226 },
    { id: 4, kind: 'window', op: 'show' },
    { id: 5, kind: 'window', op: 'setFocus' },
    { id: 6, kind: 'window', op: 'close' },
  ]);
  deliver({ kind: 'reply', id: 1, ok: true, value: 1.5 });
  deliver({ kind: 'reply', id: 2, ok: true, value: { width: 792, height: 226 } });
  deliver({ kind: 'reply', id: 3, ok: true, value: null });
  deliver({ kind: 'reply', id: 4, ok: true, value: null });
  deliver({ kind: 'reply', id: 5, ok: false, error: 'window:set-focus not allowed' });
  deliver({ kind: 'reply', id: 6, ok: true, value: null });
  assert.equal(await scale, 1.5);
  assert.deepEqual(await size, { width: 792, height: 226 });
  assert.equal(await resized, undefined);
  assert.equal(await shown, undefined);
  await assert.rejects(focused, (error) => error === 'window:set-focus not allowed');
  assert.equal(await closed, undefined);
});

test('the global is frozen and defined once', () => {
  const { bridge, window } = load();
  assert.ok(Object.isFrozen(bridge));
  assert.ok(Object.isFrozen(bridge.window));
  assert.throws(() => {
    'use strict';
    window.__TOVIMA__ = {};
  });
  assert.equal(window.__TOVIMA__, bridge);
});

test('only a single main-button press on a marked element itself starts a drag', () => {
  const { posted, pressListeners } = load();
  assert.equal(pressListeners.length, 1);
  assert.equal(pressListeners[0].capture, true, 'runs before the page in the capture phase');
  const cases = [
    { name: 'marked element', target: element({ 'data-tovima-drag-region': '' }), drags: true },
    { name: 'marked with a value', target: element({ 'data-tovima-drag-region': 'yes' }), drags: false },
    { name: 'unmarked child', target: element({}), drags: false },
    { name: 'right button', target: element({ 'data-tovima-drag-region': '' }), button: 2, drags: false },
    { name: 'double press', target: element({ 'data-tovima-drag-region': '' }), detail: 2, drags: false },
    { name: 'no element', target: null, drags: false },
  ];
  for (const c of cases) {
    posted.length = 0;
    const record = press(pressListeners, c.target, c);
    assert.equal(posted.length === 1 && posted[0].kind === 'drag', c.drags, c.name);
    assert.equal(record.stopped, c.drags, c.name);
    assert.equal(record.prevented, c.drags, c.name);
  }
});

test('without the host channel the script defines nothing', () => {
  const window = {};
  window.window = window;
  const context = vm.createContext({ window, document: {} });
  vm.runInContext(script, context);
  assert.equal(window.__TOVIMA__, undefined);
});
