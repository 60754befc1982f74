// The launcher bar (index.html) in Chromium, with a stand-in host on the bridge.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { deferred, FakeHost } from './fake_host.mjs';
import { item, redIcon, searchReply, uiConfig } from './fixtures.mjs';
import { acrylicWindow, launchBrowser, openPage } from './harness.mjs';

// The cases of a group run side by side, each in a browser context of its own.
const parallel = { concurrency: 4 };

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// The bar with its start-up done (configuration applied, first height set).
async function openBar({ config = uiConfig(), handlers = {}, scale = 1, viewport } = {}) {
  const host = new FakeHost({
    scale,
    handlers: {
      ui_config: () => config,
      search: () => searchReply([]),
      launch: () => null,
      reveal_in_explorer: () => null,
      hide_window: () => null,
      open_settings: () => null,
      begin_drag: () => null,
      end_drag: () => null,
      ...handlers,
    },
  });
  const opened = await openPage(browser, 'index.html', host, { viewport });
  await host.until(() => host.opsOf('setSize').length > 0, 'the first window fit');
  return { host, ...opened };
}

// The bar after typing `text`, with `items` as the reply to every search.
async function barWithResults(items, options = {}) {
  const bar = await openBar({ ...options, handlers: { search: () => searchReply(items), ...options.handlers } });
  await bar.page.keyboard.type('no');
  await bar.page.waitForSelector('#results .row');
  return bar;
}

const rows = (page) =>
  page.$$eval('#results .row', (list) =>
    list.map((row) => ({
      id: row.id,
      i: row.dataset.i,
      selected: row.getAttribute('aria-selected'),
      name: row.querySelector('.name').innerHTML,
      sub: row.querySelector('.sub').textContent,
      title: row.querySelector('.sub').title,
      kind: row.querySelector('.kind').textContent,
      icon: row.firstElementChild.className,
      letter: row.querySelector('.icon-letter')?.textContent ?? null,
    })),
  );

const selectedIndex = (page) => page.$eval('#results', (list) => list.querySelector('[aria-selected="true"]')?.dataset.i);
const visible = (page, selector) => page.$eval(selector, (element) => getComputedStyle(element).display !== 'none');
const noticeText = (page) => page.$eval('#notice', (notice) => ({ text: notice.firstChild?.textContent ?? '', hint: notice.querySelector('.hint')?.textContent ?? null }));

const three = [
  item('a', 'Notepad', { matches: [0, 1] }),
  item('b', 'Notepad++', { kind: 'store' }),
  item('c', 'Node.js', { kind: 'system' }),
];

describe('start-up', parallel, () => {
  test('applies the configuration, focuses the input and fits the window to the bare panel', async () => {
    const { page, host, problems, close } = await openBar({ scale: 1.5 });
    try {
      const state = await page.evaluate(() => {
        const root = document.documentElement;
        const query = document.getElementById('query');
        return {
          lang: root.lang,
          chrome: root.dataset.chrome,
          tint: root.dataset.systemTint,
          accent: root.style.getPropertyValue('--accent'),
          radius: getComputedStyle(document.getElementById('panel')).borderTopLeftRadius,
          placeholder: query.placeholder,
          label: query.getAttribute('aria-label'),
          listLabel: document.getElementById('results').getAttribute('aria-label'),
          focused: document.activeElement === query,
          panelHeight: document.getElementById('panel').getBoundingClientRect().height,
        };
      });
      assert.deepEqual(state, {
        lang: 'en',
        chrome: 'glass',
        tint: 'false',
        accent: '#3ddc97',
        radius: '16px',
        placeholder: 'Search programs',
        label: 'Search programs',
        listLabel: 'Results',
        focused: true,
        panelHeight: 74,
      });
      // 74 px of panel plus 48 + 104 px of glass margin, times 1.5; the width stays 792 x 1.5.
      assert.deepEqual(host.opsOf('setSize'), [{ op: 'setSize', width: 1188, height: 339 }]);
      assert.deepEqual(problems, []);
      assert.deepEqual([...host.subscribed].sort(), ['tovima://icons', 'tovima://reindexed', 'tovima://settings', 'tovima://shown']);
    } finally {
      await close();
    }
  });

  test('acrylic has no margins and takes the given corner radius', async () => {
    const { page, host, close } = await openBar({
      config: uiConfig({ chrome: 'acrylic', panelRadius: 8, systemTint: true }),
      viewport: acrylicWindow,
    });
    try {
      assert.deepEqual(host.opsOf('setSize'), [{ op: 'setSize', width: 640, height: 74 }]);
      assert.equal(await page.$eval('#panel', (panel) => getComputedStyle(panel).borderTopLeftRadius), '8px');
      assert.equal(await page.$eval('#panel', (panel) => getComputedStyle(panel).boxShadow), 'none');
    } finally {
      await close();
    }
  });

  test('without a configuration the texts stay empty, the kinds read in English and the style stays glass', async () => {
    const { page, close } = await barWithResults([item('a', 'Notepad', { kind: 'system' })], {
      handlers: { ui_config: () => Promise.reject('no configuration') },
    });
    try {
      assert.equal(await page.$eval('#query', (query) => query.placeholder), '');
      assert.equal(await page.$eval('html', (root) => root.dataset.chrome), 'glass');
      assert.equal((await rows(page))[0].kind, 'System');
    } finally {
      await close();
    }
  });
});

describe('searching', parallel, () => {
  test('every keystroke sends the raw query with the configured limit; blanks send nothing', async () => {
    const { page, host, close } = await openBar({ config: uiConfig({ maxResults: 5 }) });
    try {
      await page.keyboard.type('  no');
      await host.untilCalls('search', 1);
      assert.deepEqual(host.callsOf('search'), [
        { query: '  n', limit: 5 },
        { query: '  no', limit: 5 },
      ]);
      await page.fill('#query', '   ');
      assert.equal(host.callsOf('search').length, 2);
      assert.equal(await visible(page, '#results'), false);
    } finally {
      await close();
    }
  });

  test('a reply that is not the latest is dropped, and so is its late error', async () => {
    const replies = [];
    const { page, host, close } = await openBar({
      handlers: {
        search: () => {
          const reply = deferred();
          replies.push(reply);
          return reply.promise;
        },
      },
    });
    try {
      await page.keyboard.type('ab');
      await host.untilCalls('search', 2);
      replies[1].resolve(searchReply([item('ab', 'Abacus')]));
      await page.waitForSelector('#row-0');
      // The reply for "a" comes after the one for "ab".
      replies[0].resolve(searchReply([item('a1', 'Alpha'), item('a2', 'Atlas')]));
      await page.waitForTimeout(150);
      assert.deepEqual((await rows(page)).map((row) => row.name), ['Abacus']);
      // So does the failure of "abc" after the reply for "abcd".
      await page.keyboard.type('cd');
      await host.untilCalls('search', 4);
      replies[3].resolve(searchReply([item('abcd', 'Abcd tool')]));
      await page.waitForFunction(() => document.querySelector('#row-0 .name')?.textContent === 'Abcd tool');
      replies[2].reject('late failure');
      await page.waitForTimeout(150);
      assert.deepEqual((await rows(page)).map((row) => row.name), ['Abcd tool']);
      assert.equal(await visible(page, '#notice'), false);
    } finally {
      await close();
    }
  });

  test('rows carry ids, selection, highlighted runs, escaped texts, letter tiles and kind labels', async () => {
    const items = [
      item('a', 'Note<b>pad', { matches: [0, 1, 3], subtitle: 'C:\\a "b"\\n.exe' }),
      item('b', 'ßtool', { kind: 'store', icon: redIcon }),
      item('c', '', { kind: 'system', matches: [5] }),
    ];
    const { page, close } = await barWithResults(items);
    try {
      assert.deepEqual(await rows(page), [
        {
          id: 'row-0', i: '0', selected: 'true', name: '<mark>No</mark>t<mark>e</mark>&lt;b&gt;pad',
          sub: 'C:\\a "b"\\n.exe', title: 'C:\\a "b"\\n.exe', kind: 'App', icon: 'icon-letter', letter: 'N',
        },
        { id: 'row-1', i: '1', selected: 'false', name: 'ßtool', sub: 'C:\\Programs\\ßtool.exe', title: 'C:\\Programs\\ßtool.exe', kind: 'Store', icon: 'icon', letter: null },
        { id: 'row-2', i: '2', selected: 'false', name: '', sub: 'C:\\Programs\\.exe', title: 'C:\\Programs\\.exe', kind: 'System', icon: 'icon-letter', letter: '?' },
      ]);
      const aria = await page.evaluate(() => ({
        expanded: document.getElementById('panel').getAttribute('aria-expanded'),
        active: document.getElementById('query').getAttribute('aria-activedescendant'),
      }));
      assert.deepEqual(aria, { expanded: 'true', active: 'row-0' });
    } finally {
      await close();
    }
  });

  test('the letter tile holds every upper-case letter of the first character', async () => {
    const { page, close } = await barWithResults([item('s', 'ßtool')]);
    try {
      assert.equal((await rows(page))[0].letter, 'SS');
    } finally {
      await close();
    }
  });

  test('no results while indexing shows the indexing notice; otherwise nothing', async () => {
    let indexing = true;
    const { page, host, close } = await openBar({ handlers: { search: () => searchReply([], { indexing }) } });
    try {
      await page.keyboard.type('x');
      await page.waitForSelector('#notice:not([hidden])');
      assert.deepEqual(await noticeText(page), {
        text: 'Indexando programas…',
        hint: 'Os resultados aparecem assim que o índice terminar.',
      });
      indexing = false;
      await page.keyboard.type('y');
      await host.untilCalls('search', 2);
      await page.waitForSelector('#notice', { state: 'hidden' });
      assert.equal(await visible(page, '#results'), false);
    } finally {
      await close();
    }
  });

  test('a failed search shows the fixed notice with the error as its hint', async () => {
    const { page, close } = await openBar({ handlers: { search: () => Promise.reject('catalogue locked') } });
    try {
      await page.keyboard.type('x');
      await page.waitForSelector('#notice:not([hidden])');
      assert.deepEqual(await noticeText(page), { text: 'Não foi possível buscar agora.', hint: 'catalogue locked' });
    } finally {
      await close();
    }
  });
});

describe('keyboard', parallel, () => {
  test('arrows and Tab move the selection round the list; Ctrl+Home and Ctrl+End jump', async () => {
    const { page, close } = await barWithResults(three);
    try {
      const steps = [
        ['ArrowUp', '2'],
        ['ArrowDown', '0'],
        ['Tab', '1'],
        ['Shift+Tab', '0'],
        ['Control+End', '2'],
        ['Tab', '0'],
        ['Control+End', '2'],
        ['Control+Home', '0'],
        ['End', '0'],
      ];
      for (const [key, expected] of steps) {
        await page.keyboard.press(key);
        assert.equal(await selectedIndex(page), expected, key);
      }
      assert.equal(await page.$eval('#query', (query) => query.getAttribute('aria-activedescendant')), 'row-0');
      // Plain End moved the caret in the input instead, and the focus never left it.
      assert.deepEqual(await page.$eval('#query', (query) => [query.selectionStart, document.activeElement === query]), [2, true]);
    } finally {
      await close();
    }
  });

  const launchKeys = [
    { key: 'Enter', command: 'launch', args: { id: 'b', elevated: false } },
    { key: 'Control+Enter', command: 'launch', args: { id: 'b', elevated: true } },
    { key: 'Alt+Enter', command: 'launch', args: { id: 'b', elevated: false } },
    { key: 'Control+Shift+Enter', command: 'reveal_in_explorer', args: { id: 'b' } },
  ];
  for (const { key, command, args } of launchKeys) {
    test(`${key} sends ${command} for the selected item and empties the view on success`, async () => {
      const { page, host, close } = await barWithResults(three);
      try {
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press(key);
        await host.untilCalls(command);
        assert.deepEqual(host.callsOf(command), [args]);
        await page.waitForSelector('#results', { state: 'hidden' });
        assert.equal(await page.$eval('#query', (query) => query.value), '');
      } finally {
        await close();
      }
    });
  }

  test('Enter with no results sends nothing', async () => {
    const { page, host, close } = await openBar();
    try {
      await page.keyboard.press('Enter');
      await page.keyboard.press('Control+Shift+Enter');
      await page.waitForTimeout(50);
      assert.deepEqual(host.callsOf('launch').concat(host.callsOf('reveal_in_explorer')), []);
    } finally {
      await close();
    }
  });

  test('Escape clears the query and keeps the bar; a second Escape hides it', async () => {
    const { page, host, close } = await barWithResults(three);
    try {
      await page.keyboard.press('Escape');
      assert.equal(await page.$eval('#query', (query) => query.value), '');
      assert.equal(await visible(page, '#results'), false);
      await page.waitForTimeout(50);
      assert.equal(host.callsOf('hide_window').length, 0);
      await page.keyboard.press('Escape');
      await host.untilCalls('hide_window');
    } finally {
      await close();
    }
  });

  test('Escape on an empty query hides the bar at once', async () => {
    const { page, host, close } = await openBar();
    try {
      await page.keyboard.press('Escape');
      await host.untilCalls('hide_window');
    } finally {
      await close();
    }
  });

  test("the web view's own shortcuts are cancelled and Ctrl+Comma opens the settings", async () => {
    const { page, host, close } = await openBar();
    try {
      await page.evaluate(() => {
        window.cancelled = [];
        window.addEventListener('keydown', (event) => window.cancelled.push(`${event.key}:${event.defaultPrevented}`));
      });
      for (const key of ['F5', 'F3', 'Control+r', 'Control+p', 'Control+Alt+r', 'Control+Comma']) await page.keyboard.press(key);
      await host.untilCalls('open_settings');
      assert.deepEqual(await page.evaluate(() => window.cancelled.filter((entry) => !entry.startsWith('Control') && !entry.startsWith('Alt'))), [
        'F5:true',
        'F3:true',
        'r:true',
        'p:true',
        'r:false',
        ',:true',
      ]);
    } finally {
      await close();
    }
  });
});

describe('failed starts', parallel, () => {
  test('a failed launch shows the launch-failed notice and keeps the results for another try', async () => {
    const { page, host, close } = await barWithResults(three, { handlers: { launch: () => Promise.reject('Access is denied.') } });
    try {
      await page.keyboard.press('Enter');
      await page.waitForSelector('#notice:not([hidden])');
      assert.deepEqual(await noticeText(page), {
        text: 'Could not open Notepad.',
        hint: 'Access is denied. — Ctrl+Shift+Enter opens the program folder.',
      });
      assert.equal(await visible(page, '#results'), false);
      assert.equal(await page.$eval('#query', (query) => query.value), 'no');
      await page.keyboard.press('Control+Shift+Enter');
      await host.untilCalls('reveal_in_explorer');
      assert.deepEqual(host.callsOf('reveal_in_explorer'), [{ id: 'a' }]);
    } finally {
      await close();
    }
  });

  test('a failed reveal shows the error alone as the hint, in the interface language', async () => {
    const { page, close } = await barWithResults(three, {
      config: uiConfig({ lang: 'pt-BR' }),
      handlers: { reveal_in_explorer: () => Promise.reject('Pasta não encontrada.') },
    });
    try {
      await page.keyboard.press('Control+Shift+Enter');
      await page.waitForSelector('#notice:not([hidden])');
      assert.deepEqual(await noticeText(page), { text: 'Não foi possível abrir Notepad.', hint: 'Pasta não encontrada.' });
    } finally {
      await close();
    }
  });
});

describe('icons', parallel, () => {
  test('a late icon replaces the letter tile of its row without rebuilding the list', async () => {
    const { page, host, close } = await barWithResults(three);
    try {
      await page.$$eval('#results .row', (list) => list.forEach((row) => (row.marked = true)));
      await host.emit('tovima://icons', { icons: [['b', redIcon]] });
      await page.waitForSelector('#row-1 img.icon');
      const after = await page.$$eval('#results .row', (list) =>
        list.map((row) => ({ kept: row.marked === true, first: row.firstElementChild.outerHTML })),
      );
      assert.equal(after.every((row) => row.kept), true);
      assert.equal(after[1].first, `<img class="icon" src="${redIcon}" alt="" draggable="false">`);
      assert.match(after[0].first, /icon-letter/);
      await host.emit('tovima://icons', { icons: [['not-listed', redIcon]] });
      assert.deepEqual(await page.$$eval('#results .row', (list) => list.map((row) => row.marked === true)), [true, true, true]);
    } finally {
      await close();
    }
  });
});

describe('window fitting', parallel, () => {
  // Each row 53 px; the list adds 12 px of padding and its 1 px top border and stops at 424 px.
  const cases = [
    { count: 3, height: 226 + 1 + 12 + 3 * 53 },
    { count: 8, height: 226 + 424 },
  ];
  for (const { count, height } of cases) {
    test(`${count} results give a window ${height} px high`, async () => {
      const items = Array.from({ length: count }, (_, index) => item(`i${index}`, `Item ${index}`));
      const { page, host, close } = await barWithResults(items);
      try {
        await host.until(() => host.opsOf('setSize').length === 2, 'the second fit');
        assert.deepEqual(host.opsOf('setSize')[1], { op: 'setSize', width: 792, height });
        const scrollable = await page.$eval('#results', (list) => list.scrollHeight - list.clientHeight);
        assert.equal(scrollable, count === 8 ? 13 : 0);
        // Another query with as many results asks for nothing new.
        await page.keyboard.type('x');
        await host.untilCalls('search', 3);
        await page.waitForTimeout(100);
        assert.equal(host.opsOf('setSize').length, 2);
      } finally {
        await close();
      }
    });
  }
});

describe('mouse', parallel, () => {
  test('hovering selects a row; a press launches it, elevated with Ctrl', async () => {
    const { page, host, close } = await barWithResults(three);
    try {
      await page.hover('#row-2');
      assert.equal(await selectedIndex(page), '2');
      await page.click('#row-2', { modifiers: ['Control'] });
      await host.untilCalls('launch');
      assert.deepEqual(host.callsOf('launch'), [{ id: 'c', elevated: true }]);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'query');
    } finally {
      await close();
    }
  });

  test('a press on the margin hides the bar; one on a drag region drags; a release ends it', async () => {
    const { page, host, close } = await openBar();
    try {
      await page.mouse.click(10, 10);
      await host.untilCalls('hide_window');
      const grip = await page.$eval('.grip', (element) => element.getBoundingClientRect().toJSON());
      await page.mouse.move(grip.x + 100, grip.y + 5);
      await page.mouse.down();
      await host.untilCalls('begin_drag');
      await host.until(() => host.drags === 1, 'the drag message');
      await page.mouse.up();
      await host.untilCalls('end_drag');
      const contextMenu = await page.evaluate(() => {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.getElementById('query').dispatchEvent(event);
        return event.defaultPrevented;
      });
      assert.equal(contextMenu, true);
    } finally {
      await close();
    }
  });

  test('a press on the magnifier starts no drag and puts the focus back in the input', async () => {
    const { page, host, close } = await openBar();
    try {
      await page.$eval('#query', (query) => query.blur());
      await page.click('.glass');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'query');
      assert.equal(host.drags, 0);
    } finally {
      await close();
    }
  });
});

describe('events', parallel, () => {
  test('shown empties the view and selects the input; reindexed repeats a search; settings re-dress the page', async () => {
    let lang = 'en';
    const { page, host, close } = await barWithResults(three, { handlers: { ui_config: () => uiConfig({ lang, chrome: 'solid' }) } });
    try {
      await host.emit('tovima://reindexed', {});
      await host.untilCalls('search', 3);
      assert.deepEqual(host.callsOf('search')[2], { query: 'no', limit: 8 });
      lang = 'pt-BR';
      await host.emit('tovima://settings', {});
      await page.waitForFunction(() => document.getElementById('query').placeholder === 'Buscar programas');
      assert.equal(await page.$eval('html', (root) => [root.lang, root.dataset.chrome].join()), 'pt-BR,solid');
      await host.emit('tovima://shown', null);
      await page.waitForSelector('#results', { state: 'hidden' });
      assert.equal(await page.$eval('#query', (query) => query.value), '');
      await host.emit('tovima://reindexed', {});
      await page.waitForTimeout(50);
      assert.equal(host.callsOf('search').length, 3);
    } finally {
      await close();
    }
  });
});
