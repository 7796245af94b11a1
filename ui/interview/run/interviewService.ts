import { del, get, post, stream } from '../../../core/api/client';
import { textOnly } from '../../../core/contract/payload';
import { err, ok, type Result } from '../../../core/result';
import {
  ANSWER_DETAIL,
  PLANNED_MINUTES,
  type CreatedInterview,
  type InterviewMode,
  type ReplyAnswer,
  type TranscriptEntry,
} from './interview';
import { readReply } from './interviewRules';

// Every service call of the interview page.

const path = (id: string, tail = '') => `interviews/${encodeURIComponent(id)}/${tail}`;

export async function createInterview(job: string, mode: InterviewMode): Promise<Result<CreatedInterview>> {
  const answer = await post<CreatedInterview>('interviews/', { job, interview_type: mode });
  if (!answer.ok) return answer;
  const record = answer.value;
  if (typeof record !== 'object' || record === null || record.id === undefined || record.id === null) {
    return err('创建面试失败：服务未返回面试记录');
  }
  return ok(record);
}

/** The interviewer's turn, its text handed to `onText` piece by piece while it is written. */
export async function replyTurn(
  id: string,
  answer: string,
  elapsedSeconds: number,
  onText: (piece: string) => void,
  signal: AbortSignal,
): Promise<Result<ReplyAnswer>> {
  const body = {
    answer,
    planned_minutes: PLANNED_MINUTES,
    elapsed_seconds: elapsedSeconds,
    answer_detail: ANSWER_DETAIL,
  };
  const result = await stream(path(id, 'reply/'), body, onText, signal);
  return result.ok ? ok(readReply(result.value)) : result;
}

/** What the client hands over when it ends a run; a member left out is not sent. */
export interface RunEnding {
  transcript?: TranscriptEntry[];
  durationSeconds?: number;
}

/**
 * Ends a run. The interview page sends its transcript and time, a run taken up from an earlier
 * window only its time, and the shell's guard nothing: the service keeps what it holds.
 */
export function finishInterview(id: string, ending: RunEnding = {}): Promise<Result<unknown>> {
  const body: { transcript?: TranscriptEntry[]; duration_seconds?: number } = {};
  if (ending.transcript !== undefined) body.transcript = ending.transcript;
  if (ending.durationSeconds !== undefined) body.duration_seconds = ending.durationSeconds;
  return post(path(id, 'finish/'), body);
}

/** Whether the service can transcribe voice answers; null when it does not say (an older service). */
export async function transcriptionAvailable(): Promise<boolean | null> {
  const result = await get<{ transcription?: unknown }>('health/');
  if (!result.ok) return null;
  const flag = result.value?.transcription;
  return typeof flag === 'boolean' ? flag : null;
}

export function deleteInterview(id: string): Promise<Result<unknown>> {
  return del(path(id));
}

export async function transcribeAnswer(id: string, audioBase64: string): Promise<Result<string>> {
  const result = await post<{ text?: unknown }>(path(id, 'transcribe/'), { audio_base64: audioBase64 });
  if (!result.ok) return result;
  return ok(textOnly(result.value?.text));
}
