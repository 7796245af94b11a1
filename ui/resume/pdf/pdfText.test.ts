import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import {
  buildPdf,
  chineseTextAt,
  EMPTY_MARKED_CONTENT,
  GREY_BOX,
  resumeLikePage,
  textAt,
} from '../../../tests/support/pdf-builder';
import { extractPdfText } from './pdfText';

describe('PDF text', () => {
  it('keeps the lines of a page, joins items of a line with a space and pages with a line feed', async () => {
    const bytes = buildPdf([
      [textAt('Zhang Wei', 72, 760), textAt('Product Manager', 72, 700)].join('\n'),
      GREY_BOX,
      // The empty show between two lines is an item without text: two spaces in a row.
      [textAt('Skills', 72, 760), EMPTY_MARKED_CONTENT, textAt('', 72, 730), textAt('SQL (advanced)', 72, 700)].join(
        '\n',
      ),
    ]);
    const text = await extractPdfText(bytes);
    // An empty page is an empty line; the empty item of the last page ends its first line.
    expect(text).toEqual({ ok: true, value: 'Zhang Wei\nProduct Manager\n\nSkills \nSQL (advanced)' });
    // The caller's bytes are not handed over to the reader.
    expect(bytes[0]).toBe(0x25);
  });

  it('reads the first 30 pages only', async () => {
    const pages = Array.from({ length: 45 }, (_, i) => textAt(`page ${i + 1}`, 72, 760));
    const text = await extractPdfText(buildPdf(pages));
    expect(text.ok && text.value.split('\n')).toEqual(Array.from({ length: 30 }, (_, i) => `page ${i + 1}`));
  });

  it('fails with the reader message for bytes that are no PDF, and recovers for the next file', async () => {
    const broken = await extractPdfText(new TextEncoder().encode('%PDF-1.4\nnot really'));
    expect(broken.ok).toBe(false);
    expect(!broken.ok && broken.error).toMatch(/\S/);
    const good = await extractPdfText(buildPdf([resumeLikePage(1, 2)]));
    expect(good.ok && good.value).toContain('Page 1 line 2');
  });

  it('reads Chinese set in a face that is not embedded, through the bundled character maps', async () => {
    // Under Node the bundled maps are files of the repository; in the interface they are assets.
    const root = path.resolve(import.meta.dirname, '../../..');
    vi.stubGlobal('fetch', async (address: string) => new Response(await readFile(path.join(root, address))));
    try {
      const text = await extractPdfText(buildPdf([chineseTextAt('张伟，产品经理', 72, 760)]));
      expect(text).toEqual({ ok: true, value: '张伟，产品经理' });
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
