// Host bridge: installed in the top frame before the page's own scripts. The command key lives
// only in this closure; every call to the host carries it.
(() => {
  'use strict';
  if (window.__LUMORA__ || window !== window.top) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.lumora;
  if (!channel) return;

  const key = __LUMORA_KEY__;
  const os = __LUMORA_OS__;
  const postMessage = channel.postMessage.bind(channel);
  const freeze = Object.freeze;
  const fromBase64 = typeof Uint8Array.fromBase64 === 'function' ? Uint8Array.fromBase64.bind(Uint8Array) : null;
  const atob = window.atob.bind(window);

  // The host's refusals and failures arrive as Error objects: callers get the plain text.
  const post = (op, fields) =>
    postMessage(Object.assign({ key, top: window === window.top, op }, fields)).catch((error) => {
      throw error && typeof error.message === 'string' ? error.message : String(error);
    });

  // Command results cross as Base64 text and become bytes here.
  const toBytes = (text) => {
    if (fromBase64) return fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  };

  const closeHandlers = new Set();
  const closeEvent = { args: { event: 'close-requested' } };
  const onCloseRequested = (handler) => {
    closeHandlers.add(handler);
    const ready = closeHandlers.size === 1 ? post('plugin:event|listen', closeEvent) : Promise.resolve();
    const unlisten = () => {
      if (closeHandlers.delete(handler) && closeHandlers.size === 0) {
        post('plugin:event|unlisten', closeEvent).catch(() => {});
      }
    };
    return ready.then(() => unlisten);
  };
  const emitCloseRequested = () => {
    for (const handler of [...closeHandlers]) {
      try {
        handler();
      } catch (error) {
        console.error(error);
      }
    }
  };

  const bridge = freeze({
    os,
    invoke: (name, args) => post('command', { name: String(name), args: args || {} }).then(toBytes),
    dialog: freeze({
      open: (options) => post('plugin:dialog|open', { args: { options: options || {} } }),
      message: (text) => post('plugin:dialog|message', { args: { message: String(text) } }).then(() => undefined),
      confirm: (text) => post('plugin:dialog|confirm', { args: { message: String(text) } }).then(Boolean),
    }),
    shell: freeze({
      open: (address) => post('plugin:shell|open', { args: { path: String(address) } }).then(() => undefined),
    }),
    window: freeze({
      startDragging: () => post('plugin:window|start_dragging').then(() => undefined),
      toggleMaximize: () => post('plugin:window|internal_toggle_maximize').then(() => undefined),
      close: () => post('plugin:window|close').then(() => undefined),
      destroy: () => post('plugin:window|destroy').then(() => undefined),
      setFullscreen: (on) => post('plugin:window|set_fullscreen', { args: { value: Boolean(on) } }).then(() => undefined),
      onCloseRequested,
      // Any other window operation; the host refuses those it does not grant.
      call: (operation, args) => post('plugin:window|' + String(operation), { args: args || {} }),
    }),
    emitCloseRequested,
  });
  Object.defineProperty(window, '__LUMORA__', { value: bridge, enumerable: false, configurable: false, writable: false });
})();
