/**
 * Marks the heading that names the page in view. Keyboard focus lands there after a page change,
 * and when a dialog closes whose opener has gone with the change it made.
 */
export const PAGE_HEADING_ATTRIBUTE = 'data-page-heading';
