import { isRecord, numberOf, textOrJson } from '../../../core/contract/payload';

/** The resume analysis report as the window shows it. */
export interface ResumeReport {
  score: number;
  summary: string;
  highlights: string[];
  issues: string[];
  suggestions: string[];
}

export const ENTRY_LABEL = 'AI 分析简历';
export const NO_CONTENT = '在线简历尚未识别出有效内容，请先完善后再分析';
const MIN_LETTERS_AND_DIGITS = 20;

/** The entry's caption: the page's busy flag wins over the reading flag. */
export function entryCaption(reading: boolean, busy: boolean): string {
  if (busy) return '正在分析…';
  if (reading) return '正在读取…';
  return ENTRY_LABEL;
}

// Providers sometimes send a list item as a record; its wording is the first text member.
const ITEM_TEXT_KEYS = ['content', 'text', 'title', 'description', 'suggestion'] as const;

function itemText(item: unknown): string {
  if (isRecord(item)) {
    for (const key of ITEM_TEXT_KEYS) {
      const text = textOrJson(item[key]).trim();
      if (text !== '') return text;
    }
  }
  return textOrJson(item).trim();
}

/** A report list: list items in text form, a single text one item per line; blanks dropped. */
export function readReportList(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(itemText).filter((text) => text !== '');
  if (typeof value === 'string')
    return value
      .split('\n')
      .map((line) => line.trim())
      .filter((line) => line !== '');
  return [];
}

export const EMPTY_REPORT: ResumeReport = { score: 0, summary: '', highlights: [], issues: [], suggestions: [] };

/** The stored or new report; an absent answer or a record without members means there is none. */
export function readResumeReport(answer: unknown): ResumeReport | null {
  if (!isRecord(answer) || Object.keys(answer).length === 0) return null;
  return {
    score: numberOf(answer.score),
    summary: textOrJson(answer.summary),
    highlights: readReportList(answer.highlights),
    issues: readReportList(answer.issues),
    suggestions: readReportList(answer.suggestions),
  };
}

/** The stored profile of the current resume as JSON text; an empty record without one. */
export function profileText(resumes: readonly Readonly<Record<string, unknown>>[]): string {
  const profile = resumes[0]?.parsed_data;
  return JSON.stringify(isRecord(profile) ? profile : {});
}

/** Letters and digits of any script; spaces, punctuation, quotes and braces do not count. */
export function countLettersAndDigits(text: string): number {
  return text.match(/[\p{L}\p{Nd}]/gu)?.length ?? 0;
}

export function hasEnoughContent(text: string): boolean {
  return countLettersAndDigits(text) >= MIN_LETTERS_AND_DIGITS;
}
