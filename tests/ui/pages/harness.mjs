// Opens the built pages in Debian's Chromium the way the web-view host serves them: from the
// program's own origin, with the page security policy, the injected bridge script running before
// any page script, and a host on the other end of the bridge (FakeHost, or the real page host).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const root = resolve(here, '../../..');
const { chromium } = createRequire(join(root, 'ui/package.json'))('playwright-core');

export const origin = 'https://tovima.invalid';
// The launcher's policy as the program serves it (the web-view host adds script hashes, which
// a page with no inline script does not need).
const policy =
  "default-src 'self'; img-src 'self' data: asset: http://asset.localhost; " +
  "style-src 'self' 'unsafe-inline'; script-src 'self'";
const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
};

// The built pages: TOVIMA_UI_DIST, else the native build's copy, else ui/dist.
export function distFolder() {
  const candidates = [process.env.TOVIMA_UI_DIST, join(root, 'build/linux/ui-dist'), join(root, 'ui/dist')];
  for (const folder of candidates) {
    try {
      if (folder && readFileSync(join(folder, 'index.html'))) return folder;
    } catch {
      // try the next one
    }
  }
  throw new Error('no built pages: run `npm run build` in ui/ or build the linux preset');
}

const bridgeScript = readFileSync(join(root, 'src/desktop/bridge/bridge.js'), 'utf8');

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.TOVIMA_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--font-render-hinting=none'],
  });
}

// Window sizes in logical pixels as the native side first gives them (640 x 92 plus the glass
// margins for the launcher, 600 x 480 for the settings window); acrylic has no margins.
export const acrylicWindow = { width: 640, height: 92 };
export const windowSizes = { 'index.html': { width: 792, height: 244 }, 'settings.html': { width: 600, height: 480 } };

// Opens one page with `host` on the bridge. Returns the page and the page errors seen so far
// (script errors and policy refusals, which Chromium reports on the console).
export async function openPage(
  browser,
  name,
  host,
  { scale = host.scale ?? 1, reducedMotion = 'no-preference', clock = false, viewport = windowSizes[name] } = {},
) {
  const context = await browser.newContext({
    viewport,
    deviceScaleFactor: scale,
    reducedMotion,
  });
  const dist = distFolder();
  await context.route(`${origin}/**`, async (route) => {
    const path = new URL(route.request().url()).pathname;
    let body;
    try {
      body = readFileSync(join(dist, path));
    } catch {
      return route.fulfill({ status: 404, body: 'not found' });
    }
    const headers = { 'content-type': contentTypes[extname(path)] ?? 'application/octet-stream' };
    if (path.endsWith('.html')) headers['content-security-policy'] = policy;
    return route.fulfill({ status: 200, headers, body });
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  // A page clock that a test can stop and move on (setTimeout and friends follow it).
  if (clock) await page.clock.install({ time: new Date('2026-01-01T00:00:00Z') });
  await host.attach(page);
  await page.addInitScript({ content: bridgeScript });
  await page.goto(`${origin}/${name}`);
  return { page, problems, close: () => context.close() };
}
