import { get } from '../../../core/api/client';
import { err, ok, type Result } from '../../../core/result';
import type { AnalysisRecord, InterviewRecord, QuestionRecord } from '../../../core/records/records';

export function fetchUsage(): Promise<Result<unknown>> {
  return get('analyses/token-usage/');
}

export interface OwnRecords {
  analyses: AnalysisRecord[];
  interviews: InterviewRecord[];
  questions: QuestionRecord[];
}

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/** The three lists the fallback is built from, fetched together. */
export async function fetchOwnRecords(): Promise<Result<OwnRecords>> {
  const [analyses, interviews, questions] = await Promise.all([
    get('analyses/'),
    get('interviews/'),
    get('questions/'),
  ]);
  if (!analyses.ok) return err(analyses.error);
  if (!interviews.ok) return err(interviews.error);
  if (!questions.ok) return err(questions.error);
  return ok({ analyses: list(analyses.value), interviews: list(interviews.value), questions: list(questions.value) });
}
