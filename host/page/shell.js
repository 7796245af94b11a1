// Links that ask for a new window open in the system's default handler instead of the window.
(() => {
  'use strict';
  const bridge = window.__LUMORA__;
  if (!bridge) return;
  const schemes = ['http://', 'https://', 'mailto:', 'tel:'];
  const listen = () => {
    document.body.addEventListener('click', (event) => {
      const start = event.target instanceof Element ? event.target : null;
      const link = start && start.closest('a');
      if (!link) return;
      const address = link.href;
      if (address && schemes.some((scheme) => address.startsWith(scheme)) && link.target === '_blank') {
        event.preventDefault();
        bridge.shell.open(address).catch(() => {});
      }
    });
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', listen, { once: true });
  else listen();
})();
