// Tovima's page bridge: injected by the web-view host into every document before the page's
// own scripts run. It defines one frozen global, window.__TOVIMA__, which the pages' shared
// module wraps; nothing else in the pages talks to the host.
//
//   invoke(command, args?)    -> Promise of the command's JSON reply; rejects with the error text
//   listen(event, handler)    -> handler({ payload }) for every later event of that name
//   window.scaleFactor()      -> Promise<number>
//   window.innerSize()        -> Promise<{ width, height }> in physical pixels
//   window.setSize(w, h)      -> Promise<void>, physical pixels
//   window.show(), window.setFocus(), window.close() -> Promise<void>
//
// Drag regions: a single press of the main mouse button on an element that itself carries
// the attribute data-tovima-drag-region with an empty value starts a native window drag.
// Children of such an element that are not marked themselves start none. The press handler
// is registered on the document, in the capture phase, before any script of the page runs,
// so it runs first and stops a press that starts a drag from reaching the page.
//
// Wire format. The page posts with window.chrome.webview.postMessage(object); the host
// answers with web messages whose data is an object (PostWebMessageAsJson):
//   page to native
//     {"kind":"invoke","id":7,"command":"search","args":{...}}
//     {"kind":"window","id":8,"op":"scaleFactor"|"innerSize"|"setSize"|"show"|"setFocus"|"close"}
//         setSize adds "width" and "height"
//     {"kind":"listen","id":9,"event":"tovima://shown"}   sent once per event name
//     {"kind":"drag"}                                     no answer
//   native to page
//     {"kind":"reply","id":7,"ok":true,"value":...}
//     {"kind":"reply","id":7,"ok":false,"error":"text"}
//     {"kind":"event","event":"tovima://shown","payload":...}
// Ids are this document's own counter; the native side only echoes them.
(() => {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__TOVIMA__')) return;
  const channel = window.chrome && window.chrome.webview;
  if (!channel) return;

  const dragAttribute = 'data-tovima-drag-region';
  const pending = new Map();
  const handlers = new Map();
  let nextId = 1;

  const post = (message) => channel.postMessage(message);

  const request = (message) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      try {
        post(Object.assign({ id }, message));
      } catch (error) {
        pending.delete(id);
        reject(String(error && error.message ? error.message : error));
      }
    });

  const report = (error) => {
    // A failing handler must not keep the others from running; the page still sees it.
    setTimeout(() => {
      throw error;
    }, 0);
  };

  channel.addEventListener('message', (event) => {
    const message = event.data;
    if (!message || typeof message !== 'object') return;
    if (message.kind === 'reply') {
      const call = pending.get(message.id);
      if (!call) return;
      pending.delete(message.id);
      if (message.ok) call.resolve(message.value);
      else call.reject(String(message.error));
    } else if (message.kind === 'event') {
      const list = handlers.get(message.event);
      if (!list) return;
      for (const handler of list.slice()) {
        try {
          handler({ payload: message.payload });
        } catch (error) {
          report(error);
        }
      }
    }
  });

  const invoke = (command, args) =>
    request({ kind: 'invoke', command: String(command), args: args === undefined ? {} : args });

  const listen = (event, handler) => {
    const name = String(event);
    if (typeof handler !== 'function') return;
    let list = handlers.get(name);
    if (!list) {
      list = [];
      handlers.set(name, list);
      request({ kind: 'listen', event: name }).catch(report);
    }
    list.push(handler);
  };

  const operate = (op, extra) => request(Object.assign({ kind: 'window', op }, extra));

  const currentWindow = Object.freeze({
    scaleFactor: () => operate('scaleFactor'),
    innerSize: () => operate('innerSize'),
    setSize: (width, height) => operate('setSize', { width, height }).then(() => undefined),
    show: () => operate('show').then(() => undefined),
    setFocus: () => operate('setFocus').then(() => undefined),
    close: () => operate('close').then(() => undefined),
  });

  document.addEventListener(
    'mousedown',
    (event) => {
      if (event.button !== 0 || event.detail > 1) return;
      const target = event.target;
      if (!target || typeof target.getAttribute !== 'function') return;
      if (target.getAttribute(dragAttribute) !== '') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      post({ kind: 'drag' });
    },
    true,
  );

  Object.defineProperty(window, '__TOVIMA__', {
    value: Object.freeze({ invoke, listen, window: currentWindow }),
    writable: false,
    enumerable: false,
    configurable: false,
  });
})();
