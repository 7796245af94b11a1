// A run that the window lost (closed, or the machine stopped) while it was going: the service still
// holds it in progress, the computer holds its counter.
import type { InterviewRecord } from '../../../core/records/records';
import { PLANNED_MINUTES, type InterviewMode, type TranscriptEntry } from './interview';
import { hasMembers, stringOf } from '../../../core/contract/payload';

export const IN_PROGRESS = 'in_progress';

/** What the page keeps on the computer while a run goes on, written at every tick. */
export interface StoredRun {
  id: string;
  mode: InterviewMode;
  elapsed: number;
}

export interface LeftoverRun {
  record: InterviewRecord;
  id: string;
  job: string;
  transcript: TranscriptEntry[];
  elapsed: number;
  /** Whole minutes left of the planned length, rounded up; 0 once it is used up. */
  remainingMinutes: number;
  mode: InterviewMode;
}

const MODES: readonly InterviewMode[] = ['voice', 'video', 'text'];
const isMode = (value: unknown): value is InterviewMode => MODES.includes(value as InterviewMode);
const wholeSeconds = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) && value > 0 ? Math.floor(value) : 0;

export function storedRunText(run: StoredRun): string {
  return JSON.stringify(run);
}

/** The stored text, or null when it is missing or not what this page wrote. */
export function readStoredRun(text: string | null): StoredRun | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const { id, mode, elapsed } = value as Record<string, unknown>;
  if (typeof id !== 'string' || id === '' || !isMode(mode)) return null;
  return { id, mode, elapsed: wholeSeconds(elapsed) };
}

function transcriptOf(record: InterviewRecord): { entries: TranscriptEntry[]; lastAnswerAt: number } {
  const list = Array.isArray(record.transcript) ? record.transcript : [];
  let lastAnswerAt = 0;
  const entries: TranscriptEntry[] = [];
  for (const item of list) {
    if (!hasMembers(item)) continue;
    entries.push({ role: stringOf(item.role), content: stringOf(item.content) });
    lastAnswerAt = Math.max(lastAnswerAt, wholeSeconds(item.elapsed_seconds));
  }
  return { entries, lastAnswerAt };
}

/**
 * The latest run the service still holds in progress, other than the one on screen. Its counter is
 * the stored one when the computer has it, else the time of the last answer the service kept.
 * Voice comes back as voice only where answers can be transcribed; video comes back as voice, as
 * the camera check is not repeated.
 */
export function leftoverRun(
  interviews: readonly InterviewRecord[],
  stored: StoredRun | null,
  runningId: string,
  transcription: boolean | null,
): LeftoverRun | null {
  const record = interviews.find((candidate) => candidate.status === IN_PROGRESS && String(candidate.id) !== runningId);
  if (!record) return null;
  const id = String(record.id);
  const { entries, lastAnswerAt } = transcriptOf(record);
  const mine = stored !== null && stored.id === id ? stored : null;
  const elapsed = Math.max(mine?.elapsed ?? 0, lastAnswerAt);
  const storedMode = mine?.mode ?? (isMode(record.interview_type) ? record.interview_type : 'text');
  return {
    record,
    id,
    job: record.job === undefined || record.job === null ? '' : String(record.job),
    transcript: entries,
    elapsed,
    remainingMinutes: Math.max(0, Math.ceil((PLANNED_MINUTES * 60 - elapsed) / 60)),
    mode: storedMode === 'text' || transcription === false ? 'text' : 'voice',
  };
}

/** The run's job as it was named when it started. */
export function titleOf(run: LeftoverRun): string {
  const title = run.record.job_title;
  return typeof title === 'string' && title.trim() !== '' ? title : '综合面试';
}
