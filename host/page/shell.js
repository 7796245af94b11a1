// Links that ask for a new window open in the system's default handler instead of the window.
(() => {
  'use strict';
  const bridge = window.__LUMORA__;
  if (!bridge) return;
  const schemes = ['http://', 'https://', 'mailto:', 'tel:'];
  const URLType = URL;
  const Element = window.Element;
  // The attributes, not the `href`/`target` properties: on an SVG link those are not texts.
  const addressOf = (link) => {
    const written = link.getAttribute('href') ?? link.getAttributeNS('http://www.w3.org/1999/xlink', 'href');
    if (written === null) return '';
    try {
      return new URLType(written, document.baseURI).href;
    } catch {
      return '';
    }
  };
  const listen = () => {
    document.body.addEventListener('click', (event) => {
      const start = event.target instanceof Element ? event.target : null;
      const link = start && start.closest('a');
      if (!link || link.getAttribute('target') !== '_blank') return;
      const address = addressOf(link);
      if (address && schemes.some((scheme) => address.startsWith(scheme))) {
        event.preventDefault();
        bridge.shell.open(address).catch(() => {});
      }
    });
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', listen, { once: true });
  else listen();
})();
