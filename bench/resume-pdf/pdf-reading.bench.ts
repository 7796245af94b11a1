// PDF reading inside the interface, in Chromium, next to the system's pdftotext on the same file:
// text of a 30-page text resume (target: at most 3x pdftotext), and rendering of a 45-page
// document (time per page, peak memory of the browser's processes).
import { afterAll, beforeAll, it } from 'vitest';
import { execFile } from 'node:child_process';
import { mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import type { Page } from 'playwright-core';
import { build } from 'vite';
import { launchChromium, type BrowserSession } from '../../tests/support/chromium';
import { buildPdf, resumeLikePage } from '../../tests/support/pdf-builder';
import { serveDirectory, type StaticSite } from '../../tests/support/static-server';
import { printBenchResult } from '../support/benchResult';

const run = promisify(execFile);
const RUNS = 7;

let work: string;
let site: StaticSite;
let browser: BrowserSession;
let page: Page;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

beforeAll(async () => {
  work = await mkdtemp(path.join(tmpdir(), 'lumora-pdf-bench-'));
  const out = path.join(work, 'site');
  await build({
    root: path.join(import.meta.dirname, 'page'),
    configFile: false,
    logLevel: 'error',
    build: { outDir: out, emptyOutDir: true },
  });
  await writeFile(
    path.join(out, 'resume-30.pdf'),
    buildPdf(Array.from({ length: 30 }, (_, i) => resumeLikePage(i + 1))),
  );
  await writeFile(
    path.join(out, 'document-45.pdf'),
    buildPdf(Array.from({ length: 45 }, (_, i) => resumeLikePage(i + 1))),
  );
  // A bench page of its own, not the interface build: it has no policy file to serve.
  site = await serveDirectory(out, { contentPolicy: false });
  browser = await launchChromium();
  page = await browser.context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => document.title === 'ready');
});

afterAll(async () => {
  await browser?.close();
  await site?.close();
  await rm(work, { recursive: true, force: true });
});

/** Proportional set size of this process's descendants (the browser and its helpers), in bytes. */
async function descendantsPss(): Promise<number> {
  const parents = new Map<number, number>();
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (fields[1]) parents.set(Number(entry), Number(fields[1]));
  }
  const family = new Set([process.pid]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (!family.has(pid) && family.has(parent)) {
        family.add(pid);
        grew = true;
      }
    }
  }
  family.delete(process.pid);
  let total = 0;
  for (const pid of family) {
    // PSS shares each shared page out among its users, so the sum is not inflated.
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8').catch(() => '');
    const kb = /^Pss:\s+(\d+)/m.exec(rollup)?.[1];
    total += kb ? Number(kb) * 1024 : 0;
  }
  return total;
}

it('text of a 30-page resume: interface vs pdftotext', async () => {
  const file = path.join(work, 'site', 'resume-30.pdf');
  const cold = await page.evaluate(() => window.pdfBench.text('resume-30.pdf'));
  if (cold.error) throw new Error(cold.error);
  const warm: number[] = [];
  for (let i = 0; i < RUNS; i += 1) warm.push((await page.evaluate(() => window.pdfBench.text('resume-30.pdf'))).ms);
  const native: number[] = [];
  for (let i = 0; i < RUNS; i += 1) {
    const start = performance.now();
    await run('pdftotext', ['-q', file, '-']);
    native.push(performance.now() - start);
  }
  // What the resume page does: the reader is preloaded when the page opens with a PDF resume.
  const fresh = await browser.context.newPage();
  await fresh.goto(site.url);
  await fresh.waitForFunction(() => document.title === 'ready');
  await fresh.evaluate(() => window.pdfBench.preload());
  await fresh.waitForTimeout(3000);
  const afterPreload = await fresh.evaluate(() => window.pdfBench.text('resume-30.pdf'));
  await fresh.close();
  const ratio = median(warm) / median(native);
  console.log(
    [
      `30-page text resume (${cold.chars} characters)`,
      `  interface, first use (loads the reader): ${cold.ms.toFixed(1)} ms`,
      `  interface, first use 3 s after the page preloaded the reader: ${afterPreload.ms.toFixed(1)} ms`,
      `  interface, median of ${RUNS}: ${median(warm).toFixed(1)} ms`,
      `  pdftotext process, median of ${RUNS}: ${median(native).toFixed(1)} ms`,
      `  ratio: ${ratio.toFixed(2)}x (target <= 3x)`,
    ].join('\n'),
  );
  printBenchResult({
    name: 'text of a 30-page resume',
    value: median(warm),
    unit: 'ms',
    target: '<= 3x the peer',
    pass: ratio <= 3,
    peer: 'pdftotext process',
    peer_value: median(native),
  });
});

it('rendering a 45-page document: time per page and peak memory', async () => {
  // Warm the reader first so the figure is rendering alone.
  await page.evaluate(() => window.pdfBench.text('resume-30.pdf'));
  const before = await descendantsPss();
  let peak = before;
  let sampling = true;
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, await descendantsPss());
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
  const result = await page.evaluate(() => window.pdfBench.render('document-45.pdf'));
  sampling = false;
  await sampler;
  if (result.error) throw new Error(result.error);
  const mb = (bytes: number) => (bytes / 1048576).toFixed(1);
  console.log(
    [
      `45-page document at scale 1.45, JPEG 0.92`,
      `  ${result.pages} pages in ${result.ms.toFixed(0)} ms: ${(result.ms / result.pages).toFixed(1)} ms per page`,
      `  pictures held: ${mb(result.jpegBytes)} MB of JPEG`,
      `  browser processes' memory (PSS): ${mb(before)} MB before, peak ${mb(peak)} MB (+${mb(peak - before)} MB)`,
    ].join('\n'),
  );
  printBenchResult({
    name: 'rendering, per page',
    value: result.ms / result.pages,
    unit: 'ms',
    target: '',
    pass: null,
  });
});
