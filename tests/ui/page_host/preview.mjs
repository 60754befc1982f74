#!/usr/bin/env node
// The launcher's pages in Chromium, wired through the page host to the launcher's native side
// under Wine (tovima_page_host.exe --launcher: the program's dispatcher, state and catalogue).
// Run through scripts/preview, which builds first.
//
//   preview.mjs                      headed when DISPLAY is set; runs until the browser is
//                                    closed or the process is interrupted
//   preview.mjs --screenshots DIR    headless; writes PNGs of both pages into DIR and ends:
//     search-<state>-<style>-<language>.png   states empty, typing ("no"), results (with their
//                                             icons), failed-start (the notice);
//                                             styles glass, acrylic, solid; pt-br and en
//     settings-<tab>-<language>.png           the five tabs, pt-br and en
//   The settings are changed through "set_settings" for the shots and put back afterwards.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { argv, env, exit } from 'node:process';
import { startPageHost } from './page_host.mjs';

const usage = 'usage: preview.mjs [--screenshots DIR]';
const options = { screenshots: null };
for (let i = 2; i < argv.length; ++i) {
  if (argv[i] === '--screenshots' && i + 1 < argv.length) options.screenshots = resolve(argv[++i]);
  else {
    console.error(usage);
    exit(2);
  }
}

const STYLES = ['glass', 'acrylic', 'solid'];
const LANGUAGES = ['pt-br', 'en'];
const TABS = ['geral', 'fontes', 'aparencia', 'manutencao', 'sobre'];
// Time for a page to redraw after an event it reacts to (settings, icons, the window's size):
// the shots are for people to look at, not assertions.
const SETTLE_MS = 400;
// A Settings page: Wine has no Settings app, so starting one fails with a notice.
const FAILING_QUERY = 'windows update';

const call = (page, command, args) =>
  page.evaluate(
    ([command, args]) => window.__TOVIMA__.invoke(command, args).then((value) => ({ value }), (error) => ({ error: String(error) })),
    [command, args],
  );

// Lines about window sizes seen so far: a shot waits until the window has stopped changing.
let resizes = 0;

async function shoot(page, directory, name) {
  for (let seen = -1; seen !== resizes; ) {
    seen = resizes;
    await page.waitForTimeout(SETTLE_MS);
  }
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const path = join(directory, `${name}.png`);
  await page.screenshot({ path, omitBackground: true });
  console.log(`preview: ${path}`);
}

// Types into the search field as a person would; false when the page has no such field.
async function typeQuery(page, text) {
  const query = page.locator('#query');
  if ((await query.count()) === 0) return false;
  await query.fill('');
  if (text) await query.pressSequentially(text, { delay: 40 });
  return true;
}

async function searchShots(main, directory, style, language) {
  const suffix = `${style}-${language}`;
  if (!(await typeQuery(main, ''))) {
    console.warn('preview: the search page has no #query field: one shot of it as it is');
    await shoot(main, directory, `search-empty-${suffix}`);
    return;
  }
  await shoot(main, directory, `search-empty-${suffix}`);
  await typeQuery(main, 'no');
  const found = await main.waitForSelector('#row-0', { timeout: 10000 }).then(() => true, () => false);
  await shoot(main, directory, `search-typing-${suffix}`);
  if (!found) {
    console.warn(`preview: nothing in the catalogue matches "no" (${suffix})`);
    return;
  }
  // A list whose icons have arrived (they come as events after the first reply).
  await main.waitForSelector('#results img.icon', { timeout: 10000 }).catch(() => {
    console.warn(`preview: no result of "no" has an icon (${suffix})`);
  });
  await shoot(main, directory, `search-results-${suffix}`);
  // The notice of a failed start.
  await typeQuery(main, FAILING_QUERY);
  if (await main.waitForSelector('#row-0', { timeout: 10000 }).then(() => true, () => false)) {
    await main.keyboard.press('Enter');
    const notice = await main.waitForSelector('#notice:not([hidden])', { timeout: 15000 }).then(() => true, () => false);
    if (notice) await shoot(main, directory, `search-failed-start-${suffix}`);
    else console.warn(`preview: starting the first result of "${FAILING_QUERY}" did not fail (${suffix})`);
  } else {
    console.warn(`preview: nothing matches "${FAILING_QUERY}": no notice of a failed start (${suffix})`);
  }
  await typeQuery(main, '');
}

async function settingsShots(settings, directory, language) {
  const tabs = [];
  for (const tab of TABS) if ((await settings.locator(`#tab-${tab}`).count()) > 0) tabs.push(tab);
  if (tabs.length === 0) {
    console.warn('preview: the settings page has no tabs yet: one shot of it as it is');
    await shoot(settings, directory, `settings-${language}`);
    return;
  }
  for (const tab of tabs) {
    await settings.click(`#tab-${tab}`);
    await shoot(settings, directory, `settings-${tab}-${language}`);
  }
  await settings.click(`#tab-${tabs[0]}`);
}

async function takeScreenshots(host, directory) {
  mkdirSync(directory, { recursive: true });
  const main = await host.page('main');
  const opened = await call(main, 'open_settings', {});
  if (opened.error) console.warn(`preview: open_settings: ${opened.error}`);
  const settings = opened.error ? null : await host.page('settings').catch(() => null);

  const original = await call(main, 'get_settings', {});
  if (original.error) console.warn(`preview: get_settings: ${original.error}`);
  const changeable = !original.error && !(await call(main, 'set_settings', { next: original.value })).error;
  if (!changeable) {
    // Only the settings as they are: named after them when known.
    const style = original.value?.chrome ?? 'current';
    const language = original.value?.language ?? 'current';
    console.warn('preview: the settings cannot be changed here: the pages in the current settings only');
    await searchShots(main, directory, style, language);
    if (settings) await settingsShots(settings, directory, language);
    return;
  }
  try {
    for (const language of LANGUAGES) {
      for (const style of STYLES) {
        const changed = await call(main, 'set_settings', { next: { ...original.value, language, chrome: style } });
        if (changed.error) throw new Error(`set_settings: ${changed.error}`);
        await searchShots(main, directory, style, language);
      }
      if (settings) await settingsShots(settings, directory, language);
    }
  } finally {
    await call(main, 'set_settings', { next: original.value });
  }
}

const headless = options.screenshots !== null || !env.DISPLAY;
const host = await startPageHost({ args: ['--launcher'], headless, contextOptions: { reducedMotion: 'reduce' } });
host.on('native-error', (error) => console.error(`preview: native side: ${error}`));
host.on('line', (line) => {
  if (line.kind === 'resize') resizes += 1;
});
let code = 0;
try {
  if (options.screenshots) {
    await takeScreenshots(host, options.screenshots);
  } else {
    await host.page('main');
    console.log(headless
      ? 'preview: no display (DISPLAY is unset): the pages run headless; Ctrl+C ends'
      : 'preview: the pages are open in Chromium; close the browser or press Ctrl+C to end');
    await new Promise((done) => {
      host.browser.on('disconnected', done);
      process.on('SIGINT', done);
      process.on('SIGTERM', done);
    });
  }
} catch (error) {
  console.error(`preview: ${error.message}`);
  code = 1;
} finally {
  for (const failure of host.failures) console.error(`preview: ${failure}`);
  await host.close();
}
exit(code);
