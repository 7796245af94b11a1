import { groupNumber, minutesAndSeconds } from '../../../core/display';
import type { AnalysisRecord, InterviewRecord, QuestionRecord } from '../../../core/records/records';
import type { UsageItem, UsageRecord } from './usage';
import { isRecord, numberOf, textOnly } from '../../../core/contract/payload';

/**
 * The payload of analyses/token-usage/, with absent or null members as 0 or empty lists. Read member
 * by member rather than through isUsage: counts sent as text still count, and one bad item keeps the rest.
 */
export function readUsage(payload: unknown): UsageRecord {
  const raw = isRecord(payload) ? payload : {};
  const items = Array.isArray(raw.items)
    ? raw.items.filter(isRecord).map((item) => ({ source: textOnly(item.source), total: numberOf(item.total) }))
    : [];
  const daily = Array.isArray(raw.daily)
    ? raw.daily.filter(isRecord).map((day) => ({ date: textOnly(day.date), total: numberOf(day.total) }))
    : [];
  return {
    total: numberOf(raw.total),
    interview_seconds: numberOf(raw.interview_seconds),
    interview_count: numberOf(raw.interview_count),
    items,
    daily,
  };
}

/** What the user's own records tell when the service cannot give its figures. */
export function fallbackUsage(
  analyses: readonly AnalysisRecord[],
  interviews: readonly InterviewRecord[],
  questions: readonly QuestionRecord[],
): UsageRecord {
  const completed = interviews.filter((interview) => interview.status === 'completed');
  const candidates: UsageItem[] = [
    { source: 'resume_analysis', total: analyses.filter((a) => a.analysis_type === 'resume').length },
    { source: 'job_match', total: analyses.filter((a) => a.analysis_type === 'match').length },
    { source: 'question_generate', total: questions.length },
    { source: 'interview_review', total: completed.length },
  ];
  return {
    total: 0,
    interview_seconds: completed.reduce((sum, interview) => sum + numberOf(interview.duration_seconds), 0),
    interview_count: completed.length,
    items: candidates.filter((item) => item.total !== 0),
    daily: null,
  };
}

export interface UsageCard {
  label: string;
  value: string;
}

export function usageCards(usage: UsageRecord, fallback: boolean): UsageCard[] {
  const itemSum = usage.items.reduce((sum, item) => sum + item.total, 0);
  return [
    fallback
      ? { label: 'AI 业务记录', value: String(itemSum) }
      : { label: 'Token 总用量', value: groupNumber(usage.total) },
    { label: '模拟面试时长', value: minutesAndSeconds(usage.interview_seconds) },
    { label: '面试次数', value: String(usage.interview_count) },
    { label: '调用来源', value: String(usage.items.length) },
  ];
}

/** Each bar relative to the largest entry; the divisor is at least 1. */
export function barPercents(items: readonly UsageItem[]): number[] {
  const largest = Math.max(1, ...items.map((item) => item.total));
  return items.map((item) => (item.total / largest) * 100);
}

export function itemValueText(item: UsageItem, fallback: boolean): string {
  return fallback ? `${groupNumber(item.total)} 次` : groupNumber(item.total);
}
