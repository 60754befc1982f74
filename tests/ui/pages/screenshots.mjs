// Writes PNGs of both pages, in every window style and both languages, with a stand-in host:
//   node tests/ui/pages/screenshots.mjs OUT_DIR
// The launcher is transparent around its panel; the pictures keep that transparency.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { FakeHost } from './fake_host.mjs';
import { indexStats, item, redIcon, searchReply, settingsRecord, uiConfig } from './fixtures.mjs';
import { acrylicWindow, launchBrowser, openPage, windowSizes } from './harness.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: screenshots.mjs OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const catalogue = [
  item('notepad', 'Notepad', { subtitle: 'C:\\Windows\\System32\\notepad.exe', kind: 'system', icon: redIcon, matches: [0, 1] }),
  item('notion', 'Notion', { subtitle: 'C:\\Users\\ana\\AppData\\Local\\Programs\\Notion\\Notion.exe', matches: [0, 1] }),
  item('nodejs', 'Node.js command prompt', { subtitle: 'C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Node.js\\Node.js command prompt.lnk', matches: [0, 1] }),
  item('snow', 'Snowflake Desktop Client with a rather long name that does not fit', { kind: 'store', matches: [1, 2] }),
  item('netsettings', 'Network and Internet settings', { subtitle: 'ms-settings:network', kind: 'system', matches: [0, 8] }),
];

const browser = await launchBrowser();
try {
  for (const lang of ['en', 'pt-BR']) {
    for (const chrome of ['glass', 'acrylic', 'solid']) {
      const host = new FakeHost({
        handlers: {
          ui_config: () => uiConfig({ lang, chrome, accent: '#4c9dff', panelRadius: chrome === 'acrylic' ? 8 : 16 }),
          search: ({ query }) => searchReply(query === 'fail' ? [catalogue[0]] : catalogue),
          launch: () => Promise.reject('O sistema não pode encontrar o arquivo especificado.'),
        },
      });
      const viewport = chrome === 'acrylic' ? acrylicWindow : windowSizes['index.html'];
      const { page, close } = await openPage(browser, 'index.html', host, { reducedMotion: 'reduce', viewport });
      const shot = async (name) => {
        await page.waitForTimeout(150);
        await page.screenshot({ path: join(out, `search-${name}-${chrome}-${lang}.png`), omitBackground: true });
      };
      await shot('empty');
      await page.keyboard.type('no');
      await page.waitForSelector('#row-0');
      await shot('results');
      await page.fill('#query', 'fail');
      await page.waitForSelector('#row-0');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#notice:not([hidden])');
      await shot('failed-start');
      await close();
    }

    const host = new FakeHost({
      handlers: {
        ui_config: () => uiConfig({ lang, accent: '#4c9dff' }),
        get_settings: () => settingsRecord({ hotkey_alt: 'Ctrl+Shift+Space' }),
        index_stats: () => indexStats(),
      },
    });
    const { page, close } = await openPage(browser, 'settings.html', host, { reducedMotion: 'reduce' });
    await host.untilCalls('index_stats');
    for (const tab of ['geral', 'fontes', 'aparencia', 'manutencao', 'sobre']) {
      await page.click(`#tab-${tab}`);
      await page.waitForTimeout(100);
      await page.screenshot({ path: join(out, `settings-${tab}-${lang}.png`), omitBackground: true });
    }
    await page.click('#tab-geral');
    await page.click('#set-language .picker-trigger');
    await page.screenshot({ path: join(out, `settings-picker-${lang}.png`), omitBackground: true });
    await close();
  }
} finally {
  await browser.close();
}
