import { patch, post, stream } from '../../../core/api/client';
import { err, ok, type Result } from '../../../core/result';
import type { RecordId } from '../../../core/records/records';
import type { AnswerAnalysis, Importance } from './question';
import { createBody, readAnalysis, type QuestionFormState } from './questionRules';

// Every service call of the question bank. Calls whose answer the page does not use are
// followed by the data reload.

const questionPath = (id: RecordId, action = '') => `questions/${encodeURIComponent(String(id))}/${action}`;

export function generateQuestions(job: RecordId, category: string, count: number): Promise<Result<unknown>> {
  return post('questions/generate/', { job, category, count });
}

export function createQuestion(form: QuestionFormState, job: RecordId | null): Promise<Result<unknown>> {
  return post('questions/', { ...createBody(form), job });
}

export function setImportance(id: RecordId, importance: Importance): Promise<Result<unknown>> {
  return patch(questionPath(id), { importance });
}

export function toggleFavorite(id: RecordId): Promise<Result<unknown>> {
  return post(questionPath(id, 'favorite/'), {});
}

const NO_ANSWER = 'AI 没有返回回答，请重试';

/** The model answer, its text handed to `onText` piece by piece while it is written. */
export async function askModelAnswer(
  id: RecordId,
  onText: (piece: string) => void,
  signal: AbortSignal,
): Promise<Result<string>> {
  const result = await stream<{ answer?: unknown }>(questionPath(id, 'ai-answer/'), {}, onText, signal);
  if (!result.ok) return result;
  const answer = result.value?.answer;
  return typeof answer === 'string' && answer !== '' ? ok(answer) : err(NO_ANSWER);
}

/** The analysis, and the answer exactly as received for the store. */
export async function analyzeAnswer(
  id: RecordId,
  answer: string,
): Promise<Result<{ analysis: AnswerAnalysis; raw: unknown }>> {
  const result = await post(questionPath(id, 'analyze-answer/'), { answer });
  if (!result.ok) return result;
  const analysis = readAnalysis(result.value);
  return analysis ? ok({ analysis, raw: result.value }) : err('回答分析结果格式不正确，请重试');
}

export function savePractice(id: RecordId, answer: string): Promise<Result<unknown>> {
  return post(questionPath(id, 'practice/'), { answer });
}
