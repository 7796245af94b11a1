import type { Result } from '../../../core/result';
import { withPdfDocument } from './pdfReader';

/** Only the first pages are read: a resume's content is there, and long files stay cheap. */
export const TEXT_PAGE_LIMIT = 30;

interface TextPiece {
  str?: string;
  hasEOL?: boolean;
}

/**
 * One page's text: items joined with one space (an item without text gives an empty piece), and
 * a line ended wherever the reader marks the end of one. Without those ends a page would be one
 * long line, and the smart fill could no longer tell an entry's lines apart.
 */
export function pageText(items: readonly TextPiece[]): string {
  const lines: string[] = [];
  let pieces: string[] = [];
  for (const item of items) {
    pieces.push(item.str ?? '');
    if (item.hasEOL) {
      lines.push(pieces.join(' '));
      pieces = [];
    }
  }
  if (pieces.length > 0 || lines.length === 0) lines.push(pieces.join(' '));
  return lines.join('\n');
}

/**
 * The text of the first 30 pages, pages joined with one line feed. Fails with the reader's message.
 */
export function extractPdfText(bytes: Uint8Array): Promise<Result<string>> {
  return withPdfDocument(bytes, async (doc) => {
    const pages: string[] = [];
    const last = Math.min(doc.numPages, TEXT_PAGE_LIMIT);
    for (let number = 1; number <= last; number += 1) {
      const page = await doc.getPage(number);
      const content = await page.getTextContent();
      pages.push(pageText(content.items as TextPiece[]));
      page.cleanup();
    }
    return pages.join('\n');
  });
}
