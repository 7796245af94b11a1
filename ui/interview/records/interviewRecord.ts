import type { InterviewRecord as ShellInterviewRecord } from '../../../core/records/records';

/** One line of a run's transcript; `assistant` is the interviewer, any other role the user. */
export interface TranscriptEntry {
  role: string;
  content: string;
}

export interface ReviewDimension {
  title: string;
  score: number;
  analysis: string;
}

/** How one spoken answer was delivered. */
export interface AnswerDelivery {
  index: number;
  characters: number;
  seconds: number;
  chars_per_minute: number;
  fillers: number;
  /** "short", "long" or "normal". */
  length: string;
}

/** Speaking rate, filler words and answer lengths of a voice or video run. */
export interface Delivery {
  chars_per_minute: number;
  filler_count: number;
  fillers: { word: string; count: number }[];
  short_answers: number;
  long_answers: number;
  answers: AnswerDelivery[];
  tips: string[];
}

/** What one real answer did well and what it should change. */
export interface AnswerFeedback {
  question: string;
  /** The candidate's own words, cut short. */
  quote: string;
  /** null when the service gave none: a missing score is not a score of 0. */
  score: number | null;
  strength: string;
  fix: string;
}

/** The weakest answer rewritten from the candidate's own facts; brackets mark what they must fill in. */
export interface StrongerAnswer {
  question: string;
  original: string;
  /** Markdown. */
  rewrite: string;
}

/** The review as the dialog shows it: every member present, absent ones filled with their empty form. */
export interface Review {
  dimensions: ReviewDimension[];
  summary: string;
  highlights: string[];
  improvements: string[];
  delivery: Delivery | null;
  answerFeedback: AnswerFeedback[];
  strongerAnswer: StrongerAnswer | null;
}

/** An interview as the records page reads it; the service sends null for what is not written yet. */
export interface InterviewRecord extends ShellInterviewRecord {
  duration_seconds?: number | null;
  status?: string | null;
  score?: number | string | null;
  transcript?: unknown;
  review?: unknown;
  interview_type?: string | null;
}

export const RECORDS_PAGE_SIZE = 8;
export const GENERAL_INTERVIEW_TITLE = '综合面试';
export const SUMMARY_PENDING = '正在分析生成数据中';
