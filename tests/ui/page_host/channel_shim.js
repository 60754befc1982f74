// Runs in every document before the bridge script and the page's own scripts: the channel
// that WebView2 gives a page (window.chrome.webview), over a Playwright binding.
//   postMessage(object)          the object's JSON text goes to the binding, and from there
//                                to the native side as a "message" line
//   addEventListener('message')  handlers receive { data } for every "post" line
// The driver delivers posts through the non-enumerable window.__tovimaPageHostDeliver.
(() => {
  const target = new EventTarget();
  const webview = {
    postMessage(message) {
      window.__tovimaPageHostPost(JSON.stringify(message));
    },
    addEventListener: target.addEventListener.bind(target),
    removeEventListener: target.removeEventListener.bind(target),
  };
  window.chrome = window.chrome || {};
  Object.defineProperty(window.chrome, 'webview', { value: webview });
  Object.defineProperty(window, '__tovimaPageHostDeliver', {
    value: (data) => target.dispatchEvent(new MessageEvent('message', { data })),
  });
})();
