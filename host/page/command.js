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
  // Everything the bridge uses is taken now, before any page script runs: a page script that
  // later replaces a global or a prototype method (Object.assign, fetch, ...) neither sees the
  // key nor changes what the bridge sends. Messages are object literals, which call no
  // replaceable function.
  const postMessage = channel.postMessage.bind(channel);
  const freeze = Object.freeze;
  const defineProperty = Object.defineProperty;
  const fetch = window.fetch.bind(window);
  const toText = String;
  const toFlag = Boolean;
  const Bytes = Uint8Array;
  const thenOf = Promise.prototype.then;
  const responseBytes = Response.prototype.arrayBuffer;
  const fromOrigin = 'lumora://app/__transfer__/';
  const fromLoopback = /^http:\/\/127\.0\.0\.1:\d+\/__transfer__\/[0-9a-f]{32}$/;
  const startsWith = String.prototype.startsWith;
  const slice = String.prototype.slice;
  const regexTest = RegExp.prototype.test;
  const setAdd = Set.prototype.add;
  const setDelete = Set.prototype.delete;
  const setForEach = Set.prototype.forEach;
  const settled = Promise.resolve.bind(Promise);
  const consoleError = console.error.bind(console);
  // The host's page extension defines this on the window before any script of the document
  // runs; taken here and removed, so no page script can reach it.
  const takeResult = typeof window.__lumoraTakeResult === 'function' ? window.__lumoraTakeResult : undefined;
  delete window.__lumoraTakeResult;
  const fromExtension = 'extension:';
  const then = (promise, onValue, onFailure) => thenOf.call(promise, onValue, onFailure);

  // The host's refusals and failures arrive as Error objects: callers get the plain text.
  const asText = (error) => {
    throw error && typeof error.message === 'string' ? error.message : toText(error);
  };
  const post = (op, fields) => then(postMessage({ key, op, ...fields }), undefined, asText);

  // A command's bytes wait under a one-time ticket, not as text in the reply: either already
  // in this process (held by the page extension, read into the page's memory when taken), or at
  // the host, fetched as one binary response from its loopback transfer server or the private
  // origin.
  const collect = (address) => {
    if (startsWith.call(address, fromExtension)) {
      const buffer = takeResult ? takeResult(slice.call(address, fromExtension.length)) : undefined;
      if (!buffer) throw '读取命令结果失败：结果已失效';
      return new Bytes(buffer);
    }
    const local = startsWith.call(address, fromOrigin);
    if (!local && !regexTest.call(fromLoopback, address)) throw '读取命令结果失败：地址无效';
    return then(
      fetch(address, local ? { cache: 'no-store' } : { credentials: 'omit' }),
      (response) => {
        if (!response.ok) throw '读取命令结果失败：' + response.status;
        return then(responseBytes.call(response), (buffer) => new Bytes(buffer));
      },
      (error) => {
        throw '读取命令结果失败：' + (error && typeof error.message === 'string' ? error.message : toText(error));
      },
    );
  };

  const closeHandlers = new Set();
  const closeEvent = { args: { event: 'close-requested' } };
  const ignore = () => {};
  const onCloseRequested = (handler) => {
    setAdd.call(closeHandlers, handler);
    const ready = closeHandlers.size === 1 ? post('plugin:event|listen', closeEvent) : settled(undefined);
    const unlisten = () => {
      if (setDelete.call(closeHandlers, handler) && closeHandlers.size === 0) {
        then(post('plugin:event|unlisten', closeEvent), undefined, ignore);
      }
    };
    return then(ready, () => unlisten);
  };
  const emitCloseRequested = () => {
    const handlers = [];
    setForEach.call(closeHandlers, (handler) => { handlers[handlers.length] = handler; });
    for (const handler of handlers) {
      try {
        handler();
      } catch (error) {
        consoleError(error);
      }
    }
  };

  const nothing = () => undefined;
  const done = (op, fields) => then(post(op, fields), nothing);
  const bridge = freeze({
    os,
    invoke: (name, args) => then(post('command', { name: toText(name), args: args || {} }), collect),
    dialog: freeze({
      open: (options) => post('plugin:dialog|open', { args: { options: options || {} } }),
      message: (text) => done('plugin:dialog|message', { args: { message: toText(text) } }),
      confirm: (text) => then(post('plugin:dialog|confirm', { args: { message: toText(text) } }), toFlag),
      save: (options) => post('plugin:dialog|save', { args: { options: options || {} } }),
    }),
    shell: freeze({
      open: (address) => done('plugin:shell|open', { args: { path: toText(address) } }),
    }),
    window: freeze({
      startDragging: () => done('plugin:window|start_dragging'),
      toggleMaximize: () => done('plugin:window|internal_toggle_maximize'),
      close: () => done('plugin:window|close'),
      destroy: () => done('plugin:window|destroy'),
      setFullscreen: (on) => done('plugin:window|set_fullscreen', { args: { value: toFlag(on) } }),
      onCloseRequested,
      // Any other window operation; the host refuses those it does not grant.
      call: (operation, args) => post('plugin:window|' + toText(operation), { args: args || {} }),
    }),
    emitCloseRequested,
  });
  defineProperty(window, '__LUMORA__', { value: bridge, enumerable: false, configurable: false, writable: false });
})();
