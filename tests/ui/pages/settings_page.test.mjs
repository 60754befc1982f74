// The settings page (settings.html) in Chromium, with a stand-in host on the bridge.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { deferred, FakeHost } from './fake_host.mjs';
import { indexStats, settingsRecord, uiConfig } from './fixtures.mjs';
import { launchBrowser, openPage } from './harness.mjs';

// The cases of a group run side by side, each in a browser context of its own.
const parallel = { concurrency: 4 };

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// The settings page once it has shown its window. set_settings answers the record it was given
// unless a test says otherwise.
async function openSettings({ settings = settingsRecord(), config = () => uiConfig(), handlers = {}, clock = false } = {}) {
  const host = new FakeHost({
    handlers: {
      ui_config: config,
      get_settings: () => settings,
      index_stats: () => indexStats(),
      set_settings: ({ next }) => next,
      ...handlers,
    },
  });
  const opened = await openPage(browser, 'settings.html', host, { clock });
  await host.until(() => host.opsOf('setFocus').length > 0, 'the window to be shown and focused');
  return { host, ...opened };
}

const status = (page) => page.$eval('#set-status', (line) => ({ text: line.textContent, gone: line.classList.contains('is-gone') }));
const lastSaved = (host) => host.callsOf('set_settings').at(-1)?.next;

describe('start-up', parallel, () => {
  test('dresses the page, fills the form and the counts, then shows and focuses the window', async () => {
    const { page, host, problems, close } = await openSettings({
      settings: settingsRecord({ hotkey_alt: 'Ctrl+Shift+K', autostart: true, chrome: 'solid', accent: '#f5b544', max_results: 12 }),
    });
    try {
      assert.deepEqual(host.commands(), ['ui_config', 'get_settings', 'index_stats']);
      assert.deepEqual(host.windowOps.map((entry) => entry.op), ['show', 'setFocus']);
      const form = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        accent: document.documentElement.style.getPropertyValue('--accent'),
        title: document.querySelector('.titlebar-title').textContent,
        version: document.getElementById('about-version').textContent,
        icons: [document.getElementById('titlebar-icon').src, document.getElementById('about-mark').src].map((src) =>
          /\/assets\/128x128-[a-z0-9]{8}\.png$/.test(src),
        ),
        hotkey: document.getElementById('set-hotkey').value,
        alt: document.getElementById('set-hotkey-alt').value,
        removeDisabled: document.getElementById('set-hotkey-alt-clear').disabled,
        autostart: document.getElementById('set-autostart').checked,
        language: document.querySelector('#set-language .picker-value').textContent,
        chrome: document.querySelector('#set-chrome .picker-value').textContent,
        chromeHint: document.getElementById('chrome-hint').textContent,
        checked: [...document.querySelectorAll('#set-accent [aria-checked="true"]')].map((swatch) => swatch.dataset.accent),
        max: document.getElementById('set-max-results').value,
        counts: [...document.querySelectorAll('.count')].map((count) => count.textContent),
        sources: [...document.querySelectorAll('[data-source]')].map((toggle) => toggle.checked),
      }));
      assert.deepEqual(form, {
        lang: 'en',
        accent: '#3ddc97',
        title: 'Settings',
        version: 'Version 1.0.1',
        icons: [true, true],
        hotkey: 'Alt+Space',
        alt: 'Ctrl+Shift+K',
        removeDisabled: false,
        autostart: true,
        language: 'Automatic',
        chrome: 'Solid',
        chromeHint: 'Opaque background, no transparency at all. The highest-contrast mode.',
        checked: ['#f5b544'],
        max: '12',
        counts: ['(140)', '(31)', '(22)', '(17)', '(29)'],
        sources: [true, true, true, true, true],
      });
      assert.deepEqual(problems, []);
    } finally {
      await close();
    }
  });

  test('a failed get_settings leaves the form empty, shows the error and still shows the window', async () => {
    const { page, host, close } = await openSettings({ handlers: { get_settings: () => Promise.reject('settings unreadable') } });
    try {
      assert.deepEqual(host.commands(), ['ui_config', 'get_settings']);
      assert.deepEqual(await status(page), { text: 'settings unreadable', gone: false });
      assert.equal(await page.$eval('#set-hotkey', (field) => field.value), '');
      // Nothing is sent before the first settings have arrived.
      await page.click('#tab-fontes');
      await page.click('label:has(#src-store)');
      await page.waitForTimeout(50);
      assert.deepEqual(host.callsOf('set_settings'), []);
    } finally {
      await close();
    }
  });

  test('a failed ui_config writes the texts in English and keeps the accent', async () => {
    const { page, close } = await openSettings({ config: () => Promise.reject('no configuration') });
    try {
      const state = await page.evaluate(() => ({
        tab: document.getElementById('tab-geral').textContent,
        accent: document.documentElement.style.getPropertyValue('--accent'),
        version: document.getElementById('about-version').textContent,
      }));
      assert.deepEqual(state, { tab: 'General', accent: '', version: '' });
    } finally {
      await close();
    }
  });
});

describe('controls', parallel, () => {
  const base = settingsRecord({ hotkey_alt: 'Ctrl+K' });
  const cases = [
    { name: 'autostart switch', act: (page) => page.click('label:has(#set-autostart)'), change: { autostart: true } },
    {
      name: 'store source switch',
      act: async (page) => {
        await page.click('#tab-fontes');
        await page.click('label:has(#src-store)');
      },
      change: { sources: { ...base.sources, store: false } },
    },
    {
      name: 'coral swatch',
      act: async (page) => {
        await page.click('#tab-aparencia');
        await page.click('[data-accent="#ff6b5e"]');
      },
      change: { accent: '#ff6b5e' },
    },
    {
      name: 'system colour swatch',
      settings: { ...base, accent: '#ff6b5e' },
      act: async (page) => {
        await page.click('#tab-aparencia');
        await page.click('[data-accent=""]');
      },
      change: { accent: null },
    },
    { name: 'Remove button', act: (page) => page.click('#set-hotkey-alt-clear'), change: { hotkey_alt: null } },
    {
      name: 'style picker',
      act: async (page) => {
        await page.click('#tab-aparencia');
        await page.click('#set-chrome .picker-trigger');
        await page.click('#set-chrome [data-value="acrylic"]');
      },
      change: { chrome: 'acrylic' },
    },
    {
      name: 'language picker',
      act: async (page) => {
        await page.click('#set-language .picker-trigger');
        await page.click('#set-language [data-value="pt-br"]');
      },
      change: { language: 'pt-br' },
    },
  ];
  for (const { name, act, change, settings = base } of cases) {
    test(`the ${name} sends the whole record with its change, then says Saved.`, async () => {
      const { page, host, close } = await openSettings({ settings });
      try {
        await act(page);
        await host.untilCalls('set_settings');
        assert.deepEqual(host.callsOf('set_settings'), [{ next: { ...settings, ...change } }]);
        await page.waitForFunction(() => document.getElementById('set-status').textContent === 'Saved.');
        // The stored record comes back through ui_config and fills the form.
        assert.deepEqual(host.commands().slice(3), ['set_settings', 'ui_config']);
      } finally {
        await close();
      }
    });
  }

  const numbers = [
    { typed: '0', sent: 1 },
    { typed: '40', sent: 32 },
    { typed: '7', sent: 7 },
    { typed: '2.7', sent: 2 },
  ];
  for (const { typed, sent } of numbers) {
    test(`the results field committed as ${typed} saves ${sent}`, async () => {
      const { page, host, close } = await openSettings();
      try {
        await page.click('#tab-aparencia');
        await page.fill('#set-max-results', typed);
        await page.press('#set-max-results', 'Enter');
        await page.click('#tab-aparencia');
        await host.untilCalls('set_settings');
        assert.equal(lastSaved(host).max_results, sent);
      } finally {
        await close();
      }
    });
  }

  test('an emptied results field refills with the stored value and sends nothing', async () => {
    const { page, host, close } = await openSettings({ settings: settingsRecord({ max_results: 9 }) });
    try {
      await page.click('#tab-aparencia');
      await page.fill('#set-max-results', '');
      await page.$eval('#set-max-results', (field) => field.dispatchEvent(new Event('change')));
      assert.equal(await page.$eval('#set-max-results', (field) => field.value), '9');
      assert.deepEqual(host.callsOf('set_settings'), []);
    } finally {
      await close();
    }
  });

  test('a refused change shows the error, sticky, and the control snaps back', async () => {
    const { page, close } = await openSettings({ handlers: { set_settings: () => Promise.reject('Pelo menos uma fonte precisa ficar ligada.') } });
    try {
      await page.click('label:has(#set-autostart)');
      await page.waitForFunction(() => document.getElementById('set-status').textContent !== '');
      assert.deepEqual(await status(page), { text: 'Pelo menos uma fonte precisa ficar ligada.', gone: false });
      assert.equal(await page.$eval('#set-autostart', (toggle) => toggle.checked), false);
    } finally {
      await close();
    }
  });

  test('Remove is disabled without an alternate shortcut and again after removing it', async () => {
    const { page, host, close } = await openSettings({ settings: settingsRecord({ hotkey_alt: 'Ctrl+K' }) });
    try {
      assert.equal(await page.$eval('#set-hotkey-alt-clear', (button) => button.disabled), false);
      await page.click('#set-hotkey-alt-clear');
      await host.untilCalls('set_settings');
      await page.waitForFunction(() => document.getElementById('set-hotkey-alt-clear').disabled);
      assert.equal(await page.$eval('#set-hotkey-alt', (field) => field.value), '');
    } finally {
      await close();
    }
  });
});

describe('shortcut capture', parallel, () => {
  const presses = [
    { keys: ['Control'], status: 'Missing the main key…' },
    { keys: ['Meta'], status: 'Missing the main key…' },
    { keys: ['KeyK'], status: 'Use at least one modifier (Ctrl, Alt, Shift or Win).' },
    { keys: ['Control+Numpad5'], status: 'Use at least one modifier (Ctrl, Alt, Shift or Win).' },
    { keys: ['Control+Shift+KeyK'], saved: 'Ctrl+Shift+K' },
    { keys: ['Alt+Meta+Digit5'], saved: 'Alt+Super+5' },
    { keys: ['Control+Comma'], saved: 'Ctrl+Comma' },
    { keys: ['Shift+ArrowLeft'], saved: 'Shift+Left' },
    { keys: ['Control+F12'], saved: 'Ctrl+F12' },
  ];
  for (const { keys, status: expected, saved } of presses) {
    test(`${keys.join(' ')} in the shortcut field ${saved ? `saves ${saved}` : 'sends nothing'}`, async () => {
      const { page, host, close } = await openSettings();
      try {
        await page.focus('#set-hotkey');
        for (const key of keys) await page.keyboard.press(key);
        if (saved) {
          await host.untilCalls('set_settings');
          assert.equal(lastSaved(host).hotkey, saved);
          await page.waitForFunction((text) => document.getElementById('set-hotkey').value === text, saved);
        } else {
          await page.waitForTimeout(50);
          assert.deepEqual(host.callsOf('set_settings'), []);
          assert.deepEqual(await status(page), { text: expected, gone: false });
        }
      } finally {
        await close();
      }
    });
  }

  test('Tab is consumed by the field; Alt+Space arrives as an event for the focused field only', async () => {
    const { page, host, close } = await openSettings();
    try {
      await page.focus('#set-hotkey-alt');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'set-hotkey-alt');
      assert.deepEqual(await status(page), { text: 'Use at least one modifier (Ctrl, Alt, Shift or Win).', gone: false });
      await host.emit('tovima://alt-space', 'Alt+Space');
      await host.untilCalls('set_settings');
      assert.equal(lastSaved(host).hotkey_alt, 'Alt+Space');
      await page.focus('#set-close');
      await host.emit('tovima://alt-space', 'Alt+Shift+Space');
      await page.waitForTimeout(50);
      assert.equal(host.callsOf('set_settings').length, 1);
    } finally {
      await close();
    }
  });

  test('Escape in a shortcut field shows the modifier message and closes the window', async () => {
    const { page, host, close } = await openSettings();
    try {
      await page.focus('#set-hotkey');
      await page.keyboard.press('Escape');
      await host.until(() => host.opsOf('close').length === 1, 'the window to close');
      assert.equal((await status(page)).text, 'Use at least one modifier (Ctrl, Alt, Shift or Win).');
    } finally {
      await close();
    }
  });
});

describe('pickers', parallel, () => {
  const pickerState = (page) =>
    page.$eval('#set-chrome', (picker) => ({
      open: picker.dataset.open,
      expanded: picker.querySelector('.picker-trigger').getAttribute('aria-expanded'),
      listShown: !picker.querySelector('[role="listbox"]').hidden,
      active: picker.querySelector('.is-active')?.dataset.value ?? null,
    }));

  test('keys open the list on the chosen option, move round it and choose', async () => {
    const { page, host, close } = await openSettings({ settings: settingsRecord({ chrome: 'solid' }) });
    try {
      await page.click('#tab-aparencia');
      await page.focus('#set-chrome .picker-trigger');
      await page.keyboard.press('Space');
      assert.deepEqual(await pickerState(page), { open: 'true', expanded: 'true', listShown: true, active: 'solid' });
      await page.keyboard.press('ArrowDown');
      assert.equal((await pickerState(page)).active, 'auto');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('ArrowUp');
      assert.equal((await pickerState(page)).active, 'acrylic');
      await page.keyboard.press('Enter');
      assert.deepEqual(await pickerState(page), { open: 'false', expanded: 'false', listShown: false, active: 'acrylic' });
      assert.equal(await page.evaluate(() => document.activeElement.className), 'picker-trigger');
      await host.untilCalls('set_settings');
      assert.equal(lastSaved(host).chrome, 'acrylic');
      await page.waitForFunction(() => document.querySelector('#set-chrome .picker-value').textContent === 'Acrylic');
      assert.equal(
        await page.$eval('#chrome-hint', (hint) => hint.textContent),
        'Real system blur behind the panel. In exchange, Windows takes over the corner rounding, at a smaller radius.',
      );
    } finally {
      await close();
    }
  });

  test('Escape closes an open list only; a press outside closes it without choosing', async () => {
    const { page, host, close } = await openSettings();
    try {
      await page.click('#tab-aparencia');
      await page.click('#set-chrome .picker-trigger');
      await page.keyboard.press('Escape');
      assert.equal((await pickerState(page)).open, 'false');
      assert.equal(host.opsOf('close').length, 0);
      await page.click('#set-chrome .picker-trigger');
      await page.mouse.click(500, 400);
      assert.equal((await pickerState(page)).open, 'false');
      await page.click('#set-chrome .picker-trigger');
      await page.click('#set-chrome .picker-trigger');
      assert.equal((await pickerState(page)).open, 'false');
      await page.waitForTimeout(50);
      assert.deepEqual(host.callsOf('set_settings'), []);
      await page.keyboard.press('Escape');
      await host.until(() => host.opsOf('close').length === 1, 'the window to close');
    } finally {
      await close();
    }
  });

  test('a refused choice brings the old value back into the trigger', async () => {
    const { page, close } = await openSettings({ handlers: { set_settings: () => Promise.reject('nope') } });
    try {
      await page.click('#set-language .picker-trigger');
      await page.click('#set-language [data-value="en"]');
      await page.waitForFunction(() => document.getElementById('set-status').textContent === 'nope');
      assert.equal(await page.$eval('#set-language', (picker) => [picker.dataset.value, picker.querySelector('.picker-value').textContent].join()), 'auto,Automatic');
    } finally {
      await close();
    }
  });
});

describe('tabs and closing', parallel, () => {
  test('clicks and arrow keys select tabs round the list; only the chosen panel shows', async () => {
    const { page, host, close } = await openSettings();
    try {
      const shown = () =>
        page.evaluate(() =>
          [...document.querySelectorAll('[role="tab"]')].map((tab) => [
            tab.getAttribute('aria-selected'),
            tab.tabIndex,
            !document.getElementById(tab.getAttribute('aria-controls')).hidden,
          ]),
        );
      const only = (index) => Array.from({ length: 5 }, (_, at) => (at === index ? ['true', 0, true] : ['false', -1, false]));
      assert.deepEqual(await shown(), only(0));
      await page.click('#tab-manutencao');
      assert.deepEqual(await shown(), only(3));
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowRight');
      assert.deepEqual(await shown(), only(0));
      assert.equal(await page.evaluate(() => document.activeElement.id), 'tab-geral');
      await page.keyboard.press('ArrowLeft');
      assert.deepEqual(await shown(), only(4));
      await page.click('#win-close');
      await page.click('#set-close');
      await host.until(() => host.opsOf('close').length === 2, 'two closes');
    } finally {
      await close();
    }
  });
});

describe('status line and language', parallel, () => {
  test('Saved. fades after 2,600 ms; a new status within that time starts its own fade', async () => {
    const { page, host, close } = await openSettings({ clock: true });
    try {
      await page.clock.pauseAt(new Date('2026-01-02T00:00:00Z'));
      await page.click('label:has(#set-autostart)');
      await page.waitForFunction(() => document.getElementById('set-status').textContent === 'Saved.');
      await page.clock.runFor(2000);
      await page.focus('#set-hotkey');
      await page.keyboard.press('KeyK');
      await page.clock.runFor(2599);
      assert.deepEqual(await status(page), { text: 'Use at least one modifier (Ctrl, Alt, Shift or Win).', gone: false });
      await page.clock.runFor(1);
      assert.deepEqual(await status(page), { text: 'Use at least one modifier (Ctrl, Alt, Shift or Win).', gone: true });
      assert.equal(host.callsOf('set_settings').length, 1);
    } finally {
      await close();
    }
  });

  test('choosing Portuguese rewrites every text after the reply, the picker trigger included', async () => {
    let lang = 'en';
    const { page, host, close } = await openSettings({ config: () => uiConfig({ lang }) });
    try {
      host.handle('set_settings', ({ next }) => {
        lang = 'pt-BR';
        return next;
      });
      await page.click('#set-language .picker-trigger');
      await page.click('#set-language [data-value="pt-br"]');
      await page.waitForFunction(() => document.getElementById('set-status').textContent === 'Salvo.');
      const texts = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        tabs: [...document.querySelectorAll('[role="tab"]')].map((tab) => tab.textContent),
        trigger: document.querySelector('#set-language .picker-value').textContent,
        placeholder: document.getElementById('set-hotkey-alt').placeholder,
        close: document.getElementById('win-close').getAttribute('aria-label'),
        hint: document.getElementById('chrome-hint').textContent,
        version: document.getElementById('about-version').textContent,
      }));
      assert.deepEqual(texts, {
        lang: 'pt-BR',
        tabs: ['Geral', 'Fontes', 'Aparência', 'Manutenção', 'Sobre'],
        trigger: 'Português (Brasil)',
        placeholder: 'Nenhum',
        close: 'Fechar',
        hint: 'Segue a preferência de transparência do Windows: usa Vidro quando ela está ligada e Sólido quando não.',
        version: 'Versão 1.0.1',
      });
    } finally {
      await close();
    }
  });

  test('the settings and reindexed events refill the form and the counts', async () => {
    const { page, host, close } = await openSettings();
    try {
      await host.emit('tovima://settings', settingsRecord({ hotkey: 'Ctrl+Alt+T', sources: { ...settingsRecord().sources, system: false } }));
      await host.emit('tovima://reindexed', indexStats({ start_menu: 7 }));
      await page.waitForFunction(() => document.getElementById('set-hotkey').value === 'Ctrl+Alt+T');
      assert.equal(await page.$eval('#src-system', (toggle) => toggle.checked), false);
      assert.equal(await page.$eval('#count-start-menu', (count) => count.textContent), '(7)');
      assert.equal(host.callsOf('ui_config').length, 2);
    } finally {
      await close();
    }
  });
});

describe('maintenance', parallel, () => {
  test('reindex keeps its button disabled while it runs, then reports the count and time', async () => {
    const reply = deferred();
    const { page, host, close } = await openSettings({ config: () => uiConfig({ lang: 'pt-BR' }), handlers: { reindex: () => reply.promise } });
    try {
      await page.click('#tab-manutencao');
      await page.click('#set-reindex');
      await host.untilCalls('reindex');
      assert.equal(await page.$eval('#set-reindex', (button) => button.disabled), true);
      assert.deepEqual(await status(page), { text: 'Indexando…', gone: false });
      reply.resolve(indexStats({ total: 812, elapsed_ms: 40, store: 3 }));
      await page.waitForFunction(() => !document.getElementById('set-reindex').disabled);
      assert.equal((await status(page)).text, '812 itens em 40ms.');
      assert.equal(await page.$eval('#count-store', (count) => count.textContent), '(3)');
    } finally {
      await close();
    }
  });

  const actions = [
    { button: '#set-clear-icons', command: 'clear_icon_cache', done: 'Icon cache cleared; they come back as you search.' },
    { button: '#set-clear-usage', command: 'clear_usage', done: 'Usage history cleared.' },
    { button: '#set-update', command: 'check_update', done: 'You are already on the latest version.' },
    { button: '#set-reindex', command: 'reindex', reply: indexStats({ total: 812, elapsed_ms: 40 }), done: '812 items in 40ms.' },
  ];
  for (const { button, command, done, reply = null } of actions) {
    test(`${button} sends ${command}, reports "${done}" and shows a failure sticky`, async () => {
      let fail = false;
      const { page, host, close } = await openSettings({
        handlers: { [command]: () => (fail ? Promise.reject('disk full') : reply) },
      });
      try {
        await page.click('#tab-manutencao');
        await page.click(button);
        await page.waitForFunction((text) => document.getElementById('set-status').textContent === text, done);
        fail = true;
        await page.click(button);
        await page.waitForFunction(() => document.getElementById('set-status').textContent === 'disk full');
        assert.equal(await page.$eval(button, (element) => element.disabled), false);
        assert.equal(host.callsOf(command).length, 2);
      } finally {
        await close();
      }
    });
  }

  test('an update found stays on screen while installing, then fades', async () => {
    const install = deferred();
    const { page, host, close } = await openSettings({ handlers: { check_update: () => '1.2.0', install_update: () => install.promise } });
    try {
      await page.click('#tab-manutencao');
      await page.click('#set-update');
      await host.untilCalls('install_update');
      assert.deepEqual(await status(page), { text: 'Version 1.2.0 found. Downloading and installing…', gone: false });
      install.resolve(null);
      await page.waitForFunction(() => !document.getElementById('set-update').disabled);
      assert.equal((await status(page)).text, 'Version 1.2.0 found. Downloading and installing…');
      await page.waitForFunction(() => document.getElementById('set-status').classList.contains('is-gone'), null, { timeout: 10000 });
    } finally {
      await close();
    }
  });

  test('the site button sends open_site and shows only a failure', async () => {
    const { page, host, close } = await openSettings({ handlers: { open_site: () => Promise.reject('no browser') } });
    try {
      await page.click('#tab-sobre');
      await page.click('#about-site');
      await host.untilCalls('open_site');
      await page.waitForFunction(() => document.getElementById('set-status').textContent === 'no browser');
    } finally {
      await close();
    }
  });
});
