// The shared module's texts (ui/src/i18n.ts), loaded as a module of its own into a page served
// from the program's origin, so that its language state starts fresh for each case.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { FakeHost } from './fake_host.mjs';
import { uiConfig } from './fixtures.mjs';
import { distFolder, launchBrowser, openPage, origin } from './harness.mjs';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../../..');
const typescript = createRequire(join(root, 'ui/package.json'))('typescript');

// The two source files as browser modules, under paths of the program's origin.
function transpiled(name) {
  const source = readFileSync(join(root, 'ui/src', `${name}.ts`), 'utf8');
  const { outputText } = typescript.transpileModule(source, {
    compilerOptions: { module: typescript.ModuleKind.ESNext, target: typescript.ScriptTarget.ES2022 },
  });
  return outputText.replace(/from "\.\/texts"/, 'from "/test/texts.js"');
}
const modules = { '/test/i18n.js': transpiled('i18n'), '/test/texts.js': transpiled('texts') };

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser?.close());

// The settings page with the module loaded a second time as `window.texts`.
async function withModule(run) {
  const host = new FakeHost({
    handlers: { ui_config: () => uiConfig(), get_settings: () => Promise.reject('not needed'), index_stats: () => null },
  });
  const { page, problems, close } = await openPage(browser, 'settings.html', host);
  try {
    await host.until(() => host.opsOf('setFocus').length > 0, 'the page to settle');
    await page.context().route(`${origin}/test/**`, (route) =>
      route.fulfill({
        status: 200,
        contentType: 'text/javascript',
        body: modules[new URL(route.request().url()).pathname],
      }),
    );
    await page.evaluate(async () => {
      window.texts = await import('/test/i18n.js');
    });
    await run(page);
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
}

describe('translate', () => {
  test('fills the placeholders it is given, leaves the others, falls back to the key', async () => {
    await withModule(async (page) => {
      const results = await page.evaluate(() => {
        const { translate, setLanguage } = window.texts;
        const both = (key, params) => {
          setLanguage('en');
          const en = translate(key, params);
          setLanguage('pt-BR');
          return [en, translate(key, params)];
        };
        return {
          indexed: both('status.indexed', { total: 812, ms: 40 }),
          noValues: both('about.version'),
          otherValue: both('about.version', { x: 1 }),
          bracesInValue: both('status.indexed', { total: '{ms}', ms: 5 }),
          unknown: both('no.such.key', { v: 1 }),
        };
      });
      assert.deepEqual(results, {
        indexed: ['812 items in 40ms.', '812 itens em 40ms.'],
        noValues: ['Version {v}', 'Versão {v}'],
        otherValue: ['Version {v}', 'Versão {v}'],
        bracesInValue: ['{ms} items in 5ms.', '{ms} itens em 5ms.'],
        unknown: ['no.such.key', 'no.such.key'],
      });
    });
  });

  test('every key the two pages carry has a text of its own in both languages', async () => {
    const dist = distFolder();
    const markup = ['index.html', 'settings.html'].map((name) => readFileSync(join(dist, name), 'utf8')).join('');
    const keys = [...new Set([...markup.matchAll(/data-i18n(?:-placeholder|-label)?="([^"]+)"/g)].map((match) => match[1]))];
    assert.ok(keys.length > 40, `only ${keys.length} keys found in the markup`);
    await withModule(async (page) => {
      const missing = await page.evaluate((keys) => {
        const { translate, setLanguage } = window.texts;
        const lacking = [];
        for (const language of ['en', 'pt-BR']) {
          setLanguage(language);
          for (const key of keys) if (translate(key) === key || translate(key) === '') lacking.push(`${language} ${key}`);
        }
        return lacking;
      }, keys);
      assert.deepEqual(missing, []);
    });
  });
});

describe('setLanguage', () => {
  test('the first switch writes every text even in English; a repeat writes nothing', async () => {
    await withModule(async (page) => {
      const seen = await page.evaluate(() => {
        const { setLanguage } = window.texts;
        const tab = document.getElementById('tab-geral');
        const field = document.getElementById('set-hotkey-alt');
        const close = document.getElementById('win-close');
        const read = () => [document.documentElement.lang, tab.textContent, field.placeholder, close.getAttribute('aria-label')];
        document.documentElement.lang = 'x';
        tab.textContent = field.placeholder = 'stale';
        close.setAttribute('aria-label', 'stale');
        setLanguage('en');
        const first = read();
        tab.textContent = 'kept';
        setLanguage('en');
        const repeated = read();
        setLanguage('pt-BR');
        return { first, repeated, switched: read() };
      });
      assert.deepEqual(seen, {
        first: ['en', 'General', 'None', 'Close'],
        repeated: ['en', 'kept', 'None', 'Close'],
        switched: ['pt-BR', 'Geral', 'Nenhum', 'Fechar'],
      });
    });
  });
});
