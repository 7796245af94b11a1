import { minutesAndSeconds, pageCount, shortDateTime } from '../../../core/display';
import type { AnalysisRecord, QuestionRecord } from '../../../core/records/records';
import {
  GENERAL_INTERVIEW_TITLE,
  RECORDS_PAGE_SIZE,
  type AnswerDelivery,
  type AnswerFeedback,
  type Delivery,
  type InterviewRecord,
  type Review,
  type ReviewDimension,
  type StrongerAnswer,
  type TranscriptEntry,
} from './interviewRecord';
import { isRecord, numberOf, textOrNumber } from '../../../core/contract/payload';

// The service sends null for members it has not written yet; everything here reads null as absent.

const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.map(textOrNumber).filter((t) => t !== '') : [];

export function titleText(record: Pick<InterviewRecord, 'job_title'>): string {
  return textOrNumber(record.job_title) || GENERAL_INTERVIEW_TITLE;
}

export function durationText(record: Pick<InterviewRecord, 'duration_seconds'>): string {
  return minutesAndSeconds(numberOf(record.duration_seconds));
}

export function statusText(record: Pick<InterviewRecord, 'status'>): string {
  return record.status === 'completed' ? '已复盘' : '进行中';
}

export function rowLine(record: InterviewRecord): string {
  return `${shortDateTime(textOrNumber(record.create_datetime))} · ${durationText(record)}`;
}

export function transcriptOf(record: Pick<InterviewRecord, 'transcript'>): TranscriptEntry[] {
  if (!Array.isArray(record.transcript)) return [];
  return record.transcript
    .filter(isRecord)
    .map((entry) => ({ role: textOrNumber(entry.role), content: textOrNumber(entry.content) }));
}

export function speakerLabel(entry: TranscriptEntry): string {
  return entry.role === 'assistant' ? '面试官' : '我';
}

/** n entries of which u are the user's. */
export function transcriptCounts(record: Pick<InterviewRecord, 'transcript'>): { entries: number; answers: number } {
  const entries = transcriptOf(record);
  return { entries: entries.length, answers: entries.filter((entry) => entry.role === 'user').length };
}

export function headLine(record: InterviewRecord): string {
  const { entries, answers } = transcriptCounts(record);
  return `${durationText(record)} · ${entries} 条对话 · ${answers} 次回答`;
}

function readDelivery(value: unknown): Delivery | null {
  if (!isRecord(value)) return null;
  const answers: AnswerDelivery[] = Array.isArray(value.answers)
    ? value.answers.filter(isRecord).map((a, i) => ({
        index: numberOf(a.index) || i + 1,
        characters: numberOf(a.characters),
        seconds: numberOf(a.seconds),
        chars_per_minute: numberOf(a.chars_per_minute),
        fillers: numberOf(a.fillers),
        length: textOrNumber(a.length) || 'normal',
      }))
    : [];
  const fillers = Array.isArray(value.fillers)
    ? value.fillers
        .filter(isRecord)
        .map((f) => ({ word: textOrNumber(f.word), count: numberOf(f.count) }))
        .filter((f) => f.word !== '')
    : [];
  return {
    chars_per_minute: numberOf(value.chars_per_minute),
    filler_count: numberOf(value.filler_count),
    fillers,
    short_answers: numberOf(value.short_answers),
    long_answers: numberOf(value.long_answers),
    answers,
    tips: texts(value.tips),
  };
}

/** A score the service really gave, or null: a missing score must not read as 0 points. */
function givenScore(value: unknown): number | null {
  if (typeof value !== 'number' && !(typeof value === 'string' && value.trim() !== '')) return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}

/** Per-answer feedback; an entry with neither the answer's words nor any advice says nothing and is dropped. */
export function readAnswerFeedback(value: unknown): AnswerFeedback[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter(isRecord)
    .map((f) => ({
      question: textOrNumber(f.question).trim(),
      quote: textOrNumber(f.quote).trim(),
      score: givenScore(f.score),
      strength: textOrNumber(f.strength).trim(),
      fix: textOrNumber(f.fix).trim(),
    }))
    .filter((f) => f.quote !== '' || f.strength !== '' || f.fix !== '');
}

/** The rewritten answer, sent as {question, original, improved} or as the bare text; null without a rewrite. */
export function readStrongerAnswer(value: unknown): StrongerAnswer | null {
  if (typeof value === 'string')
    return value.trim() === '' ? null : { question: '', original: '', rewrite: value.trim() };
  if (!isRecord(value)) return null;
  const rewrite = textOrNumber(value.improved).trim();
  if (rewrite === '') return null;
  return { question: textOrNumber(value.question).trim(), original: textOrNumber(value.original).trim(), rewrite };
}

/** The record's review with every member in place; an absent or null review is an empty one. */
export function readReview(record: Pick<InterviewRecord, 'review'>): Review {
  const raw = isRecord(record.review) ? record.review : {};
  const dimensions: ReviewDimension[] = Array.isArray(raw.dimensions)
    ? raw.dimensions
        .filter(isRecord)
        .map((d) => ({ title: textOrNumber(d.title), score: numberOf(d.score), analysis: textOrNumber(d.analysis) }))
    : [];
  return {
    dimensions,
    summary: textOrNumber(raw.summary),
    highlights: texts(raw.highlights),
    improvements: texts(raw.improvements),
    delivery: readDelivery(raw.delivery),
    answerFeedback: readAnswerFeedback(raw.answer_feedback),
    strongerAnswer: readStrongerAnswer(raw.stronger_answer),
  };
}

/** The radar draws at most six abilities; the paragraphs beside it list them all. */
export function radarDimensions(review: Review): ReviewDimension[] {
  return review.dimensions.slice(0, 6);
}

/**
 * The page to show once the list has changed: a page past the end (after the last record of the
 * last page was deleted) moves back to the last page that has records.
 */
export function clampPage(page: number, recordCount: number, pageSize: number = RECORDS_PAGE_SIZE): number {
  return Math.min(Math.max(1, page), pageCount(recordCount, pageSize));
}

export interface RecordCounts {
  interviews: number;
  analyses: number;
  practised: number;
  favourites: number;
}

export function recordCounts(
  interviews: readonly InterviewRecord[],
  analyses: readonly AnalysisRecord[],
  questions: readonly QuestionRecord[],
): RecordCounts {
  return {
    interviews: interviews.length,
    analyses: analyses.length,
    practised: questions.filter((q) => numberOf(q.practice_count) > 0).length,
    favourites: questions.filter((q) => q.is_favorite === true).length,
  };
}

export function scoreOf(record: Pick<InterviewRecord, 'score'>): number {
  return numberOf(record.score);
}
