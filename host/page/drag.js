// Window drag regions: elements marked data-drag-region (not "false"). A primary press directly
// on such an element moves the window, a double press toggles maximize; a third press does
// nothing, and presses on anything inside the region (text, buttons) are left to the page.
(() => {
  'use strict';
  const bridge = window.__LUMORA__;
  if (!bridge) return;
  const isDragRegion = (element) => {
    const value = element.getAttribute('data-drag-region');
    return value !== null && value !== 'false';
  };
  document.addEventListener(
    'mousedown',
    (event) => {
      if (event.button !== 0 || !(event.target instanceof Element) || !isDragRegion(event.target)) return;
      if (event.detail === 1) {
        event.preventDefault();
        bridge.window.startDragging().catch(() => {});
      } else if (event.detail === 2) {
        event.preventDefault();
        bridge.window.toggleMaximize().catch(() => {});
      }
    },
    true,
  );
})();
