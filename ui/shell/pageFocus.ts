import { PAGE_HEADING_ATTRIBUTE } from '../../core/display';

const HEADING = `[${PAGE_HEADING_ATTRIBUTE}]`;

/**
 * Moves keyboard focus to the heading of the page in view, once it is drawn (pages load on
 * demand, so it may come a moment later). Without this a page change leaves focus on the body.
 * Returns a canceller for a page change that comes first.
 */
export function focusPageHeading(doc: Document = document): () => void {
  const focus = (): boolean => {
    const heading = doc.querySelector<HTMLElement>(HEADING);
    if (!heading) return false;
    heading.focus({ preventScroll: true });
    return true;
  };
  if (focus()) return () => undefined;
  const observer = new MutationObserver(() => {
    if (focus()) observer.disconnect();
  });
  observer.observe(doc.body, { childList: true, subtree: true });
  return () => observer.disconnect();
}
