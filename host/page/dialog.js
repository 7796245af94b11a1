// The page's alert and confirm answered by native boxes. WebKit cannot block the page while a
// box is open, so both return a promise that callers await (confirm yields true for yes).
(() => {
  'use strict';
  const bridge = window.__LUMORA__;
  if (!bridge) return;
  window.alert = function alert(message) {
    return bridge.dialog.message(arguments.length ? String(message) : '');
  };
  window.confirm = function confirm(message) {
    return bridge.dialog.confirm(arguments.length ? String(message) : '');
  };
})();
