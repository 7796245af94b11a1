// Smart fill over a set of realistic resumes (one and two columns, a table, a graduate's, a
// senior's, English mixed in, right-aligned dates, wrapped paragraphs, labels without colons, a
// picture and a scan), through the real service: the share of facts found and of facts put into
// the wrong field, once from the service's text of the upload and once from the interface's own
// PDF text. Targets: every fact on single-column files, at least 90 % on the rest, nothing invented.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { readSmsCode, startService, type RunningService } from '../../tests/support/service-process';
import { extractPdfText } from '../../ui/resume/pdf/pdfText';
import { longEnough, usableParsedText } from '../../ui/resume/editor/smartFillRules';
import { buildResumeFiles, type ResumeFile } from './buildResumeFiles';
import { RESUME_FACTS } from './facts';
import { scoreFill, type Tally } from './scoreFacts';
import { printBenchResult } from '../support/benchResult';

let work: string;
let service: RunningService;
let token: string;

async function call<T>(method: string, route: string, body?: unknown): Promise<T> {
  const form = body instanceof FormData;
  const response = await fetch(service.baseUrl + route, {
    method,
    headers: {
      ...(form || body === undefined ? {} : { 'Content-Type': 'application/json' }),
      ...(token ? { Authorization: `JWT ${token}` } : {}),
    },
    body: form ? body : body === undefined ? undefined : JSON.stringify(body),
  });
  const envelope = (await response.json()) as { code?: number; msg?: string; data?: T };
  if (!response.ok || Number(envelope.code ?? 2000) !== 2000)
    throw new Error(`${method} ${route}: ${response.status} ${envelope.msg ?? ''}`);
  return envelope.data as T;
}

beforeAll(async () => {
  work = await mkdtemp(path.join(tmpdir(), 'lumora-resume-reading-'));
  service = await startService(0);
  const mobile = '13700009999';
  token = '';
  await call('POST', 'send_phone_sms_code/', { mobile });
  const login = await call<{ token?: { access?: string }; access?: string }>('POST', 'phone_login/', {
    mobile,
    sms_code: await readSmsCode(service.dataDir, mobile),
  });
  token = login.token?.access ?? String(login.access ?? '');
});

afterAll(async () => {
  await service?.stop();
  await rm(work, { recursive: true, force: true });
});

/** Uploads the file and waits until the service has its text (pictures and scans are read in the background). */
async function serviceText(file: ResumeFile): Promise<string> {
  const form = new FormData();
  const name = path.basename(file.file);
  form.append('file', new Blob([await readFile(file.file)]), name);
  form.append('name', name);
  form.append('file_type', file.fileType);
  await call('POST', 'resumes/', form);
  const deadline = Date.now() + 120_000;
  for (;;) {
    const list = await call<{ parsed_text?: string }[]>('GET', 'resumes/');
    const text = String(list[0]?.parsed_text ?? '');
    if (!text.includes('等待OCR') || Date.now() > deadline) return text;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
}

/** The editor's text: the PDF's own text, the stored text when that gives too little. */
async function interfaceText(file: ResumeFile, stored: string): Promise<string> {
  let text = '';
  if (file.fileType === 'pdf') {
    const extracted = await extractPdfText(new Uint8Array(await readFile(file.file)));
    if (extracted.ok) text = extracted.value;
  }
  return longEnough(text) ? text : usableParsedText(stored);
}

const fill = (text: string) =>
  text.trim() === '' ? Promise.resolve({}) : call<unknown>('POST', 'resumes/smart-fill/', { text });

interface Totals {
  facts: number;
  found: number;
  misplaced: number;
  invented: number;
}
const empty = (): Totals => ({ facts: 0, found: 0, misplaced: 0, invented: 0 });
const add = (t: Totals, x: Tally) => {
  t.facts += x.facts;
  t.found += x.found;
  t.misplaced += x.misplaced.length;
  t.invented += x.invented.length;
};
const pct = (n: number, d: number) => `${d === 0 ? '  -  ' : ((100 * n) / d).toFixed(1).padStart(5)} %`;
const line = (t: Totals) =>
  `found ${pct(t.found, t.facts)}  wrong field ${pct(t.misplaced, t.facts)}  invented ${String(t.invented).padStart(2)}`;

it('reads the facts of the resume set', async () => {
  const files = await buildResumeFiles(RESUME_FACTS, work);
  const totals = { service: { single: empty(), other: empty() }, interface: { single: empty(), other: empty() } };
  const rows: string[] = [];
  const notes: string[] = [];
  for (const file of files) {
    const stored = await serviceText(file);
    const own = await interfaceText(file, stored);
    const group = file.facts.singleColumn ? 'single' : 'other';
    const scores = {
      service: scoreFill(file.facts, await fill(stored), file.pageText),
      interface: scoreFill(file.facts, await fill(own), file.pageText),
    };
    for (const source of ['service', 'interface'] as const) {
      const s = scores[source];
      add(totals[source][group], s);
      const problems = [
        ...s.misplaced.map((m) => `wrong field ${m}`),
        ...s.missing.map((m) => `missing ${m}`),
        ...s.invented.map((m) => `invented ${m}`),
      ];
      if (problems.length > 0) notes.push(`  ${file.facts.source} (${source}): ${problems.join('; ')}`);
    }
    const one = (s: Tally) => `${pct(s.found, s.facts)} / ${pct(s.misplaced.length, s.facts)} / ${s.invented.length}`;
    rows.push(
      `${file.facts.source.padEnd(26)} ${file.facts.as.padEnd(7)} ${String(scores.service.facts).padStart(3)}   ${one(scores.service)}   ${one(scores.interface)}`,
    );
  }
  console.log(
    [
      'Resume reading: facts found / put into the wrong field / texts invented',
      `${'resume'.padEnd(26)} ${'kind'.padEnd(7)} facts   service text                 interface text`,
      ...rows,
      '',
      `service text,   single column: ${line(totals.service.single)}`,
      `service text,   other shapes:  ${line(totals.service.other)}`,
      `interface text, single column: ${line(totals.interface.single)}`,
      `interface text, other shapes:  ${line(totals.interface.other)}`,
      '',
      'What was not read right:',
      ...notes,
    ].join('\n'),
  );
  const share = (t: Totals) => (t.facts === 0 ? 0 : (100 * t.found) / t.facts);
  for (const [group, label, least] of [
    ['single', 'single column', 100],
    ['other', 'other shapes', 90],
  ] as const) {
    const own = totals.interface[group];
    printBenchResult({
      name: `facts found, ${label} (interface text)`,
      value: share(own),
      unit: '%',
      target: `>= ${least} %, none invented`,
      pass: share(own) >= least && own.invented === 0,
      peer: 'service text',
      peer_value: share(totals.service[group]),
    });
  }
});
