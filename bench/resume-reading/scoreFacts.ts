import type { EntryFacts, ResumeFacts } from './facts';

// Scores one smart-fill answer against the facts of its resume: found in the right field, put into
// another field, or missing; and every text of the answer that the page does not hold (invented).

export interface Tally {
  facts: number;
  found: number;
  misplaced: string[];
  missing: string[];
  invented: string[];
}

type AnyRecord = Record<string, unknown>;

const squeeze = (text: string): string => text.replace(/\s+/g, '').toLowerCase();
const isRecord = (v: unknown): v is AnyRecord => typeof v === 'object' && v !== null && !Array.isArray(v);
const textOf = (v: unknown): string => (typeof v === 'string' ? v : typeof v === 'number' ? String(v) : '');

const LIST_KEYS = {
  education: ['education_entries', 'education'],
  work: ['work_entries', 'work', 'experience'],
  internship: ['internship_entries', 'internship'],
  projects: ['project_entries', 'projects'],
} as const;

const ENTRY_KEYS: Record<keyof EntryFacts, readonly string[]> = {
  name: ['name', 'school', 'company', 'project_name'],
  secondary: ['secondary', 'major', 'department'],
  role: ['role', 'position', 'degree'],
  start: ['start_date', 'startDate'],
  end: ['end_date', 'endDate'],
};

/** Values the fill writes in its own form (dates, options, digits only), not as the page shows them. */
const NORMALISED = new Set(['start_date', 'end_date', 'birthdate', 'work_years', 'gender', 'mobile', 'id']);

function firstText(record: AnyRecord, keys: readonly string[]): string {
  for (const key of keys) if (textOf(record[key]) !== '') return textOf(record[key]);
  return '';
}

function listOf(answer: AnyRecord, keys: readonly string[]): AnyRecord[] {
  for (const key of keys) if (Array.isArray(answer[key])) return (answer[key] as unknown[]).filter(isRecord);
  return [];
}

/** Every text of the answer with where it stands ("work/1/name"). */
function textsOf(value: unknown, at = ''): { at: string; text: string }[] {
  if (Array.isArray(value)) return value.flatMap((v, i) => textsOf(v, `${at}/${i}`));
  if (isRecord(value)) return Object.entries(value).flatMap(([k, v]) => textsOf(v, at === '' ? k : `${at}/${k}`));
  const text = textOf(value);
  return text === '' ? [] : [{ at, text }];
}

export function scoreFill(facts: ResumeFacts, answer: unknown, pageText: string): Tally {
  const tally: Tally = { facts: 0, found: 0, misplaced: [], missing: [], invented: [] };
  const profile = isRecord(answer) ? answer : {};
  const all = textsOf(profile);
  const normal = (field: string, text: string) => (field === 'mobile' ? text.replace(/\D/g, '') : squeeze(text));

  const judge = (label: string, field: string, actual: string, expected: string, rightPlace: string) => {
    tally.facts += 1;
    const want = normal(field, expected);
    if (normal(field, actual) === want) {
      tally.found += 1;
    } else if (all.some((t) => t.at !== rightPlace && normal(field, t.text).includes(want))) {
      tally.misplaced.push(`${label}=${expected}`);
    } else {
      tally.missing.push(`${label}=${expected}`);
    }
  };

  for (const [field, expected] of Object.entries(facts.basic)) {
    const keys = field === 'target_title' ? ['target_title', 'title'] : [field];
    judge(field, field, firstText(profile, keys), expected, field);
  }
  for (const [list, keys] of Object.entries(LIST_KEYS) as [keyof typeof LIST_KEYS, readonly string[]][]) {
    const entries = listOf(profile, keys);
    const listKey = keys.find((k) => Array.isArray(profile[k])) ?? list;
    for (const want of facts[list] ?? []) {
      const index = entries.findIndex((e) => squeeze(firstText(e, ENTRY_KEYS.name)) === squeeze(want.name));
      const byDate =
        index >= 0
          ? index
          : entries.findIndex((e) => want.start !== undefined && firstText(e, ENTRY_KEYS.start) === want.start);
      const entry = byDate >= 0 ? entries[byDate]! : {};
      for (const [part, value] of Object.entries(want) as [keyof EntryFacts, string][]) {
        const field = ENTRY_KEYS[part][0]!;
        judge(
          `${list}:${want.name}:${part}`,
          field,
          firstText(entry, ENTRY_KEYS[part]),
          value,
          `${listKey}/${byDate}/${field}`,
        );
      }
    }
  }
  // Within one line: a number kept but split from its words by a line break reads wrong.
  const sameLine = (text: string) => text.replace(/[ \t\u3000]+/g, '').toLowerCase();
  const prose = all
    .filter((t) => /(^|\/)(content|summary|description|detail)$/.test(t.at))
    .map((t) => sameLine(t.text))
    .join('\n');
  for (const phrase of facts.kept ?? []) {
    tally.facts += 1;
    if (prose.includes(sameLine(phrase))) tally.found += 1;
    else tally.missing.push(`kept=${phrase}`);
  }

  const page = squeeze(pageText);
  for (const { at, text } of all) {
    const key = at.split('/').at(-1)!;
    if (NORMALISED.has(key) || (at.startsWith('education') && key === 'role')) continue;
    // The fill labels the skills it moves into the summary and joins them with "；".
    for (const line of text.split(/\n|；/)) {
      const piece = squeeze(line.replace(/^专业技能：/, ''));
      if (piece !== '' && !page.includes(piece)) tally.invented.push(`${at}=${line}`);
    }
  }
  return tally;
}
