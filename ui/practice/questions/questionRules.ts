import { isRecord, stringOf, textOnly } from '../../../core/contract/payload';
import { pageCount, parseDateTime } from '../../../core/display';
import {
  CATEGORIES,
  MIN_ANALYSIS_LENGTH,
  QUESTION_PAGE_SIZE,
  type AnswerAnalysis,
  type FilterKey,
  type Importance,
  type Question,
  type SortKey,
} from './question';

/** 3 and 2 as given; 1, absent and anything else count as 1. */
export function importanceOf(question: Pick<Question, 'importance'>): Importance {
  const value = Number(question.importance);
  return value === 3 ? 3 : value === 2 ? 2 : 1;
}

export function importanceLabel(importance: unknown): string {
  const value = Number(importance);
  return value === 3 ? '非常重要' : value === 2 ? '重要' : '普通';
}

export function categoryLabel(code: unknown): string {
  return CATEGORIES.find((category) => category.code === code)?.label ?? String(code ?? '');
}

function keptByFilter(question: Question, filter: FilterKey): boolean {
  switch (filter) {
    case 'all':
      return true;
    case 'favorite':
      return question.is_favorite === true;
    case 'importance3':
      return importanceOf(question) === 3;
    case 'importance2':
      return importanceOf(question) === 2;
    case 'importance1':
      return importanceOf(question) === 1;
  }
}

const timeOf = (question: Question): number | null => {
  const text = typeof question.create_datetime === 'string' ? question.create_datetime : '';
  return text === '' ? null : (parseDateTime(text)?.getTime() ?? null);
};

// A missing or unreadable time compares equal to any other, so such a question keeps its place.
function byTime(direction: 1 | -1) {
  return (a: Question, b: Question): number => {
    const ta = timeOf(a);
    const tb = timeOf(b);
    return ta === null || tb === null ? 0 : direction * (ta - tb);
  };
}

const COMPARATORS: Record<SortKey, (a: Question, b: Question) => number> = {
  newest: byTime(-1),
  oldest: byTime(1),
  importance: (a, b) => importanceOf(b) - importanceOf(a),
};

/**
 * The questions the page lists: the chosen job's ('' keeps all, general ones included), the
 * filter applied, then a sorted copy; ties keep the delivered order (Array sort is stable).
 */
export function visibleQuestions(
  questions: readonly Question[],
  jobId: string,
  filter: FilterKey,
  sort: SortKey,
): Question[] {
  return questions
    .filter(
      (question) =>
        jobId === '' || (question.job !== null && question.job !== undefined && String(question.job) === jobId),
    )
    .filter((question) => keptByFilter(question, filter))
    .sort(COMPARATORS[sort]);
}

/** Position in the sorted list, counted from 1, with at least two digits: 01, 09, 104. */
export function positionLabel(position: number): string {
  return String(position).padStart(2, '0');
}

/**
 * The page to show: the chosen one while it exists. A reload can shorten the list (a favourite
 * removed under "我的收藏"); the last page is shown then, so the pager never strands the user.
 */
export function shownPage(page: number, total: number): number {
  return Math.min(page, pageCount(total, QUESTION_PAGE_SIZE));
}

/** Position of the first row of page `page` (from 1). */
export function firstPositionOfPage(page: number): number {
  return QUESTION_PAGE_SIZE * (page - 1) + 1;
}

/** "★ 已收藏 · 重要 · 已练习 3 次"; the favourite part only for a favourite. */
export function statusLine(question: Question): string {
  const count = Number.isFinite(Number(question.practice_count)) ? Number(question.practice_count ?? 0) : 0;
  return `${question.is_favorite === true ? '★ 已收藏 · ' : ''}${importanceLabel(question.importance)} · 已练习 ${count} 次`;
}

/** Length in UTF-16 units after trimming, as the analysis button counts it. */
export function canAnalyze(answer: string): boolean {
  return answer.trim().length >= MIN_ANALYSIS_LENGTH;
}

export function canSavePractice(answer: string): boolean {
  return answer.trim() !== '';
}

/** The answer on screen, and the user's own text that a model answer replaced (until the next edit). */
export interface AnswerDraft {
  answer: string;
  replaced: string | null;
}

/**
 * The model answer takes the user's place; the user's own text is kept to bring back. A second
 * model answer keeps the first kept text: the user's words, not the previous model answer.
 */
export function withModelAnswer(draft: AnswerDraft, model: string): AnswerDraft {
  const own = draft.answer.trim() === '' ? null : draft.answer;
  return { answer: model, replaced: draft.replaced ?? own };
}

/** Typing makes the text on screen the user's own: nothing is left to bring back. */
export function withEdit(text: string): AnswerDraft {
  return { answer: text, replaced: null };
}

export function withOwnAnswerBack(draft: AnswerDraft): AnswerDraft {
  return draft.replaced === null ? draft : { answer: draft.replaced, replaced: null };
}

const texts = (value: unknown): string[] | undefined => (Array.isArray(value) ? value.map(stringOf) : undefined);

/** Reads an analysis answer or stored text into the shape the dialog shows; null when unusable. */
export function readAnalysis(value: unknown): AnswerAnalysis | null {
  if (!isRecord(value)) return null;
  // Number(), not numberOf: this reader has always read true as 1 and [7] as 7.
  const score = Number(value.score);
  return {
    score: Number.isFinite(score) ? score : 0,
    summary: textOnly(value.summary),
    strengths: texts(value.strengths),
    suggestions: texts(value.suggestions),
    improved_answer: textOnly(value.improved_answer),
  };
}

/** A stored analysis text; one that does not parse counts as none. */
export function parseStoredAnalysis(text: string | null): AnswerAnalysis | null {
  if (text === null) return null;
  try {
    return readAnalysis(JSON.parse(text));
  } catch {
    return null;
  }
}

export function analysisHeading(analysis: AnswerAnalysis): string {
  return `回答分析 · ${analysis.score ?? 0} 分`;
}

export interface QuestionFormState {
  /** '' for a general question. */
  job: string;
  category: string;
  importance: Importance;
  content: string;
  answer_guide: string;
}

export const CONTENT_REQUIRED = '请填写面试题目';
export const JOB_REQUIRED = '请先选择目标岗位';

/** The body of POST questions/: texts trimmed, the job null for a general question. */
export function createBody(form: QuestionFormState) {
  return {
    job: form.job === '' ? null : form.job,
    category: form.category,
    importance: form.importance,
    content: form.content.trim(),
    answer_guide: form.answer_guide.trim(),
  };
}
