import type { Question as ListedQuestion } from '../../../core/contract/generated/records';
import type { UncheckedRecord } from '../../../core/contract/readRecord';
import type { RecordId } from '../../../core/records/records';

/** A question as the service lists it under questions/, passed on unchecked. */
export interface Question extends UncheckedRecord<ListedQuestion> {
  id: RecordId;
  job?: RecordId | null;
  content?: string;
  answer_guide?: string;
  category?: string;
  importance?: number;
  is_favorite?: boolean;
  practice_count?: number;
  user_answer?: string;
  create_datetime?: string;
}

/** The answer of questions/{id}/analyze-answer/, also what the store keeps per question. */
export interface AnswerAnalysis {
  score?: number;
  summary?: string;
  strengths?: string[];
  suggestions?: string[];
  improved_answer?: string;
}

export type Importance = 1 | 2 | 3;

/** Chooser order; the first is the default. */
export const CATEGORIES = [
  { code: 'predicted', label: '预测题' },
  { code: 'frequent', label: '高频题' },
  { code: 'professional', label: '专业题' },
] as const;
export type CategoryCode = (typeof CATEGORIES)[number]['code'];

/** Chooser order of importance. */
export const IMPORTANCE_CHOICES: readonly { value: Importance; label: string }[] = [
  { value: 1, label: '普通' },
  { value: 2, label: '重要' },
  { value: 3, label: '非常重要' },
];

export const COUNT_CHOICES = [5, 8, 10, 15, 20] as const;
export const DEFAULT_COUNT = 8;

export const FILTERS = [
  { key: 'all', label: '全部题目' },
  { key: 'favorite', label: '我的收藏' },
  { key: 'importance3', label: '非常重要' },
  { key: 'importance2', label: '重要' },
  { key: 'importance1', label: '普通' },
] as const;
export type FilterKey = (typeof FILTERS)[number]['key'];

export const SORTS = [
  { key: 'newest', label: '最新创建' },
  { key: 'oldest', label: '最早创建' },
  { key: 'importance', label: '重要程度' },
] as const;
export type SortKey = (typeof SORTS)[number]['key'];

export const QUESTION_PAGE_SIZE = 8;
/** Fewer UTF-16 units than this (after trimming) leave the analysis button disabled. */
export const MIN_ANALYSIS_LENGTH = 20;
