import { stream } from '../../../core/api/client';
import { err, ok, type Result } from '../../../core/result';
import type { RecordId } from '../../../core/records/records';
import type { ChatMessage } from './chat';
import { askBody } from './chatRules';

const NO_ANSWER = 'AI 没有返回回答，请重试';

/** The answer, its text handed to `onText` piece by piece while it is written. */
export async function askSmartAnswer(
  jobId: RecordId,
  question: string,
  history: readonly ChatMessage[],
  onText: (piece: string) => void,
  signal: AbortSignal,
): Promise<Result<string>> {
  const result = await stream<{ answer?: unknown }>(
    `jobs/${encodeURIComponent(String(jobId))}/smart-answer/`,
    askBody(question, history),
    onText,
    signal,
  );
  if (!result.ok) return result;
  const answer = result.value?.answer;
  return typeof answer === 'string' && answer !== '' ? ok(answer) : err(NO_ANSWER);
}
