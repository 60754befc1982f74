// A stand-in for the native side of the page bridge: it speaks the same web messages as the
// web-view host (see src/desktop/bridge/bridge.js), records what the page sends and answers each
// command with the reply a test gives it. The page runs the real injected bridge script on top.

// Installed before the bridge script: the window.chrome.webview channel the bridge talks to.
const channelScript = () => {
  const listeners = [];
  const webview = {
    postMessage: (message) => window.__tovimaTestPost(JSON.parse(JSON.stringify(message))),
    addEventListener: (type, listener) => {
      if (type === 'message') listeners.push(listener);
    },
  };
  if (!window.chrome) window.chrome = {};
  window.chrome.webview = webview;
  Object.defineProperty(window, '__tovimaTestDeliver', {
    value: (data) => listeners.forEach((listener) => listener({ data })),
  });
};

// A reply that the test settles later: `promise` is what a command handler returns.
export function deferred() {
  let resolve;
  let reject;
  const promise = new Promise((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

export class FakeHost {
  // handlers: command name -> (args) => reply (a value, a promise, or a throw/rejection with the
  // error text). scale: the window's scale factor.
  constructor({ handlers = {}, scale = 1 } = {}) {
    this.handlers = new Map(Object.entries(handlers));
    this.scale = scale;
    this.calls = [];
    this.windowOps = [];
    this.subscribed = new Set();
    this.drags = 0;
    this.page = null;
  }

  handle(command, handler) {
    this.handlers.set(command, handler);
  }

  async attach(page) {
    this.page = page;
    await page.exposeFunction('__tovimaTestPost', (message) => this.#receive(message));
    await page.addInitScript(channelScript);
  }

  callsOf(command) {
    return this.calls.filter((call) => call.command === command).map((call) => call.args);
  }

  commands() {
    return this.calls.map((call) => call.command);
  }

  opsOf(op) {
    return this.windowOps.filter((entry) => entry.op === op);
  }

  emit(event, payload) {
    return this.#deliver({ kind: 'event', event, payload });
  }

  // Waits until `condition()` holds; fails with `what` after a few seconds.
  async until(condition, what) {
    const deadline = Date.now() + 15000;
    while (!condition()) {
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await new Promise((done) => setTimeout(done, 10));
    }
  }

  untilCalls(command, count = 1) {
    return this.until(() => this.callsOf(command).length >= count, `${count} "${command}" call(s)`);
  }

  async #receive(message) {
    switch (message.kind) {
      case 'invoke':
        this.calls.push({ command: message.command, args: message.args });
        return this.#settle(message.id, () => {
          const handler = this.handlers.get(message.command);
          if (!handler) throw new Error(`no reply set for "${message.command}"`);
          return handler(message.args);
        });
      case 'window':
        this.windowOps.push({ op: message.op, width: message.width, height: message.height });
        return this.#settle(message.id, () => this.#operateWindow(message));
      case 'listen':
        this.subscribed.add(message.event);
        return this.#settle(message.id, () => null);
      case 'drag':
        this.drags += 1;
        return undefined;
      default:
        throw new Error(`unexpected message ${JSON.stringify(message)}`);
    }
  }

  async #operateWindow(message) {
    const viewport = this.page.viewportSize();
    switch (message.op) {
      case 'scaleFactor':
        return this.scale;
      case 'innerSize':
        return { width: Math.round(viewport.width * this.scale), height: Math.round(viewport.height * this.scale) };
      case 'setSize':
        // The page sees its new size the way it would in the real window.
        await this.page.setViewportSize({
          width: Math.round(message.width / this.scale),
          height: Math.round(message.height / this.scale),
        });
        return null;
      default:
        return null;
    }
  }

  async #settle(id, produce) {
    let reply;
    try {
      reply = { kind: 'reply', id, ok: true, value: (await produce()) ?? null };
    } catch (error) {
      reply = { kind: 'reply', id, ok: false, error: error instanceof Error ? error.message : String(error) };
    }
    await this.#deliver(reply);
  }

  #deliver(data) {
    // A page that was closed meanwhile no longer needs the answer.
    return this.page.evaluate((message) => window.__tovimaTestDeliver(message), data).catch(() => {});
  }
}
