// Turns the HTML sources of the resume set into the files a user uploads: text PDFs printed by
// Chromium, a PNG picture, and a scan (a PDF holding only a picture of the page), plus the text a
// person reads on each page, which the scoring compares against.
import { execFile } from 'node:child_process';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import { launchChromium } from '../../tests/support/chromium';
import type { ResumeFacts } from './facts';

const run = promisify(execFile);

export interface ResumeFile {
  facts: ResumeFacts;
  /** The uploaded file. */
  file: string;
  fileType: 'pdf' | 'png';
  /** What the page shows, as text. */
  pageText: string;
}

export async function buildResumeFiles(set: readonly ResumeFacts[], outDir: string): Promise<ResumeFile[]> {
  const browser = await launchChromium({ width: 794, height: 1123 });
  try {
    const page = await browser.context.newPage();
    const files: ResumeFile[] = [];
    for (const facts of set) {
      const html = await readFile(path.join(import.meta.dirname, 'resumes', `${facts.source}.html`), 'utf8');
      await page.setContent(html, { waitUntil: 'load' });
      const pageText = await page.evaluate(() => document.body.innerText);
      const base = path.join(outDir, facts.source);
      if (facts.as === 'pdf') {
        await writeFile(`${base}.pdf`, await page.pdf({ format: 'A4', printBackground: true }));
        files.push({ facts, file: `${base}.pdf`, fileType: 'pdf', pageText });
        continue;
      }
      await page.screenshot({ path: `${base}.png`, fullPage: true });
      if (facts.as === 'picture') {
        files.push({ facts, file: `${base}.png`, fileType: 'png', pageText });
      } else {
        // A scanner's output: grey, slightly soft, no text layer. The picture is printed into a PDF
        // page by the browser (ImageMagick's policy forbids writing PDF on Debian).
        await run('convert', [`${base}.png`, '-colorspace', 'Gray', '-blur', '0x0.4', `${base}-scan.png`]);
        const picture = (await readFile(`${base}-scan.png`)).toString('base64');
        await page.setContent(
          `<body style="margin:0"><img style="width:100%" src="data:image/png;base64,${picture}"></body>`,
          { waitUntil: 'load' },
        );
        await writeFile(`${base}.pdf`, await page.pdf({ format: 'A4' }));
        files.push({ facts, file: `${base}.pdf`, fileType: 'pdf', pageText });
      }
    }
    return files;
  } finally {
    await browser.close();
  }
}
