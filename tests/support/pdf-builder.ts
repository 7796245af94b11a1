// Small valid PDF files for tests and benchmarks: one Helvetica font, one content stream per
// page, a correct cross-reference table. Enough for a PDF reader's text and rendering paths.

/** One line of text at (x, y) in points from the lower-left corner. */
export function textAt(text: string, x: number, y: number, size = 11): string {
  const escaped = text.replace(/[\\()]/g, (c) => `\\${c}`);
  return `BT /F1 ${size} Tf ${x} ${y} Td (${escaped}) Tj ET`;
}

/**
 * One line of Chinese (or any BMP) text in a standard Song face that is not embedded: the
 * reader needs its predefined character map (UniGB-UCS2-H) to find the text.
 */
export function chineseTextAt(text: string, x: number, y: number, size = 12): string {
  const hex = Array.from(text, (c) => c.charCodeAt(0).toString(16).padStart(4, '0')).join('');
  return `BT /F2 ${size} Tf ${x} ${y} Td <${hex}> Tj ET`;
}

/** A marked-content section holding no text: a page item without text of its own. */
export const EMPTY_MARKED_CONTENT = '/Span BMC EMC';

/** A filled rectangle: something to draw that carries no text. */
export const GREY_BOX = '0.85 g 60 60 200 40 re f 0 g';

/** A page of `lines` lines of résumé-like text (ASCII: the standard font has no Chinese). */
export function resumeLikePage(pageNumber: number, lines = 48): string {
  const parts: string[] = [];
  for (let i = 0; i < lines; i += 1) {
    parts.push(
      textAt(
        `Page ${pageNumber} line ${i + 1}: led a team of ${3 + (i % 7)} engineers, shipped product ${pageNumber * 100 + i}, grew revenue by ${i % 40}%.`,
        50,
        800 - i * 15.5,
        9,
      ),
    );
  }
  return parts.join('\n');
}

/** A PDF whose pages draw the given content streams (A4 pages). */
export function buildPdf(pageContents: readonly string[]): Uint8Array {
  const objects: string[] = [];
  const add = (body: string) => objects.push(body);
  // Fixed numbers: 1 catalog, 2 page tree, 3 Latin font, 4–6 Chinese font, then a content
  // stream and a page per page.
  add('<< /Type /Catalog /Pages 2 0 R >>');
  const pageIds = pageContents.map((_, i) => 8 + i * 2);
  add(`<< /Type /Pages /Kids [${pageIds.map((id) => `${id} 0 R`).join(' ')}] /Count ${pageIds.length} >>`);
  add('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>');
  add('<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-H /DescendantFonts [5 0 R] >>');
  add(
    '<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light /CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 4 >> /FontDescriptor 6 0 R /DW 1000 >>',
  );
  add(
    '<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 >>',
  );
  pageContents.forEach((content, i) => {
    add(`<< /Length ${content.length} >>\nstream\n${content}\nendstream`);
    add(
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents ${7 + i * 2} 0 R >>`,
    );
  });
  let out = '%PDF-1.4\n';
  const offsets: number[] = [];
  objects.forEach((body, i) => {
    offsets.push(out.length);
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  out += offsets.map((offset) => `${String(offset).padStart(10, '0')} 00000 n \n`).join('');
  out += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  // Latin-1 only, so one character is one byte and the offsets hold.
  return Uint8Array.from(out, (c) => c.charCodeAt(0));
}
