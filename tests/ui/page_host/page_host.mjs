// The page host for tests and previews: our pages in Debian's Chromium, driven with
// playwright-core, wired to the native side running for real under Wine.
//
// The native side decides everything a WebView2 host would (see
// tests/page_host/page_host_lines.h); this driver only carries it out:
//   "open"      a new Playwright page for the window, every request of it routed to the
//               native side as a "request" line and fulfilled with its "response"; the
//               channel shim and the same injected bridge script (src/desktop/bridge/bridge.js)
//               run in each document before the page's own scripts
//   "post"      a web message delivered to the page's channel (dropped, into host.dropped,
//               when the window's page has closed)
//   "close"     the page closed
//   "resize"    the page's viewport set to the window's inner size
//   "drag"      recorded (host.drags) and emitted as 'drag'
//   "error"     recorded (host.errors) and emitted as 'error'
//
//   const host = await startPageHost({ args: ['--bridge-test'] });
//   const page = await host.page('main');     // once its document has loaded
//   ...
//   await host.close();
import { EventEmitter } from 'node:events';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { NativeSide } from './native_side.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repositoryRoot = join(here, '..', '..', '..');
// The one pinned copy of playwright-core, among the pages' npm packages (ui/package.json).
const { chromium } = createRequire(join(repositoryRoot, 'ui', 'package.json'))('playwright-core');
const bridgeScript = join(repositoryRoot, 'src', 'desktop', 'bridge', 'bridge.js');
const channelShim = join(here, 'channel_shim.js');

export const defaultProgram = () =>
  process.env.TOVIMA_PAGE_HOST_EXE ?? join(repositoryRoot, 'build', 'windows', 'tests', 'tovima_page_host.exe');
export const chromiumPath = () => process.env.TOVIMA_CHROMIUM ?? '/usr/bin/chromium';

class PageHost extends EventEmitter {
  constructor(browser, context, native, initScript) {
    super();
    this.browser = browser;
    this.context = context;
    this.native = native;
    this.initScript = initScript;
    this.pages = new Map();    // label -> Promise<Page>, resolved once the document loaded
    this.created = new Map();  // label -> Promise<Page>, resolved before the document loads
    this.drags = [];
    this.errors = [];
    this.requests = [];        // every URL the pages asked for, in order
    this.pendingRequests = new Map();
    this.nextRequestId = 1;
    this.failures = [];        // what went wrong in the driver itself
    this.dropped = [];         // posts for windows whose page had closed
    native.on('line', (message) => this.#onLine(message));
    native.on('exit', (code) => {
      for (const { reject } of this.pendingRequests.values()) reject(new Error(`native side ended (${code})`));
      this.pendingRequests.clear();
      this.emit('native-exit', code);
    });
  }

  // The window's page once its document has loaded; waits for the "open" line.
  async page(label, { timeout = 60000 } = {}) {
    if (!this.pages.has(label)) {
      await new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          this.off('open', onOpen);
          reject(new Error(`no page opened in window "${label}" within ${timeout} ms; native stderr:\n${this.native.stderr}`));
        }, timeout);
        const onOpen = (opened) => {
          if (opened !== label) return;
          clearTimeout(timer);
          this.off('open', onOpen);
          resolve();
        };
        this.on('open', onOpen);
      });
    }
    return this.pages.get(label);
  }

  // Waits for the next line of `kind` that `accept` takes (e.g. a drag, a close).
  nextLine(kind, accept = () => true, { timeout = 20000 } = {}) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.off('line', onLine);
        reject(new Error(`no "${kind}" line within ${timeout} ms`));
      }, timeout);
      const onLine = (message) => {
        if (message.kind !== kind || !accept(message)) return;
        clearTimeout(timer);
        this.off('line', onLine);
        resolve(message);
      };
      this.on('line', onLine);
    });
  }

  // Asks the native side to answer `uri` as it answers the pages' requests.
  request(uri) {
    const id = this.nextRequestId++;
    return new Promise((resolve, reject) => {
      this.pendingRequests.set(id, { resolve, reject });
      this.native.send({ kind: 'request', id, uri });
    });
  }

  async close() {
    await this.browser.close().catch(() => {});
    return this.native.stop();
  }

  #onLine(message) {
    this.emit('line', message);
    switch (message.kind) {
      case 'open':
        this.#open(message);
        break;
      case 'close':
        this.#close(message.label);
        break;
      case 'post':
        this.#post(message.label, message.data);
        break;
      case 'resize':
        this.#resize(message);
        break;
      case 'response': {
        const pending = this.pendingRequests.get(message.id);
        this.pendingRequests.delete(message.id);
        pending?.resolve(message);
        break;
      }
      case 'drag':
        this.drags.push(message.label);
        this.emit('drag', message.label);
        break;
      case 'error':
        this.errors.push(message.error);
        this.emit('native-error', message.error);
        break;
      default:
        this.failures.push(`unknown line kind "${message.kind}"`);
    }
  }

  #open({ label, url, width, height }) {
    const created = (async () => {
      const page = await this.context.newPage();
      if (width > 0 && height > 0) await page.setViewportSize({ width, height });
      await page.exposeBinding('__tovimaPageHostPost', (source, text) => {
        this.native.send({ kind: 'message', label, source: source.frame.url(), data: String(text) });
      });
      await page.addInitScript({ content: this.initScript });
      await page.route('**/*', (route) => this.#answer(route));
      return page;
    })();
    const loaded = created.then(async (page) => {
      await page.goto(url);
      return page;
    });
    loaded.catch((error) => this.failures.push(`opening "${label}": ${error.message}`));
    this.created.set(label, created);
    this.pages.set(label, loaded);
    loaded.then(() => this.emit('open', label), () => this.emit('open', label));
  }

  async #answer(route) {
    const uri = route.request().url();
    this.requests.push(uri);
    try {
      const { status, headers, body } = await this.request(uri);
      await route.fulfill({ status, headers: Object.fromEntries(headers), body: Buffer.from(body, 'base64') });
    } catch (error) {
      await route.abort('failed').catch(() => {});
    }
  }

  async #close(label) {
    const created = this.created.get(label);
    this.pages.delete(label);
    this.created.delete(label);
    const page = await created?.catch(() => null);
    await page?.close().catch(() => {});
    this.emit('close', label);
  }

  async #post(label, data) {
    const page = await this.created.get(label)?.catch(() => null);
    if (!page) {
      // As with a web view that is gone: the reply to a window's own close() comes after
      // its page closed.
      this.dropped.push({ label, data });
      return;
    }
    await page
      .evaluate((message) => window.__tovimaPageHostDeliver(message), data)
      .catch((error) => this.failures.push(`posting to "${label}": ${error.message}`));
  }

  async #resize({ label, width, height }) {
    const page = await this.created.get(label)?.catch(() => null);
    if (page && width > 0 && height > 0) await page.setViewportSize({ width, height }).catch(() => {});
  }
}

// Starts the native side (`program` with `args` under scripts/wine-run) and Chromium.
// `headless: false` shows the pages on the display; `contextOptions` go to the browser
// context that holds every page (e.g. { reducedMotion: 'reduce' }); `env` is the native side's
// environment (e.g. a WINEPREFIX of its own).
export async function startPageHost({
  program = defaultProgram(),
  args = [],
  headless = true,
  contextOptions = {},
  env = process.env,
} = {}) {
  if (!existsSync(program)) throw new Error(`${program} is missing: build the windows preset's tovima_page_host`);
  const initScript = `${readFileSync(channelShim, 'utf8')}\n${readFileSync(bridgeScript, 'utf8')}`;
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless,
    args: ['--no-sandbox', '--font-render-hinting=none'],
  });
  const context = await browser.newContext({ deviceScaleFactor: 1, ...contextOptions });
  const native = new NativeSide(join(repositoryRoot, 'scripts', 'wine-run'), [program, ...args], { env });
  return new PageHost(browser, context, native, initScript);
}
