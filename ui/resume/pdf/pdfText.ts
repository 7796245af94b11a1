import type { Result } from '../../../core/result';
import { withPdfDocument } from './pdfReader';

/** Only the first pages are read: a resume's content is there, and long files stay cheap. */
export const TEXT_PAGE_LIMIT = 30;

/**
 * The text of the first 30 pages: each page's items joined with one space (an item without text
 * gives an empty piece), pages joined with one line feed. Fails with the reader's message.
 */
export function extractPdfText(bytes: Uint8Array): Promise<Result<string>> {
  return withPdfDocument(bytes, async (doc) => {
    const pages: string[] = [];
    const last = Math.min(doc.numPages, TEXT_PAGE_LIMIT);
    for (let number = 1; number <= last; number += 1) {
      const page = await doc.getPage(number);
      const content = await page.getTextContent();
      pages.push(content.items.map((item) => ('str' in item ? item.str : '')).join(' '));
      page.cleanup();
    }
    return pages.join('\n');
  });
}
