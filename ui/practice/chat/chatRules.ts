import type { Job } from '../../../core/jobs/job';
import type { ResumeRecord } from '../../../core/records/records';
import { MIN_PROFILE_LETTERS, NO_RESUME, RESUME_TOO_THIN, type ChatMessage } from './chat';

/** "标题 · 公司"; an empty company still leaves the separator. */
export function jobChoiceLabel(job: Pick<Job, 'title' | 'company'>): string {
  return `${String(job.title ?? '')} · ${String(job.company ?? '')}`;
}

/** The JD line under the chooser. */
export function jdLine(job: Pick<Job, 'jd_text'> | undefined): string {
  const jd = job ? String(job.jd_text ?? '') : '';
  return jd === '' ? '暂无 JD 描述' : jd;
}

/** With the empty entry chosen and jobs to offer, the first job is taken (the store is not written). */
export function effectiveJobId(chosen: string, jobs: readonly Pick<Job, 'id'>[]): string {
  return chosen === '' && jobs.length > 0 ? String(jobs[0]!.id) : chosen;
}

/**
 * Letters and digits (Unicode L and N) of the stored profile written as compact JSON, member
 * names and escape letters included, counted in UTF-16 units. The raw stored value is read on
 * purpose: a normalised profile would carry every member name and pass any resume.
 */
export function profileLetterCount(parsedData: unknown): number {
  const text = JSON.stringify(parsedData === undefined ? {} : parsedData) ?? '{}';
  return text.replace(/[^\p{L}\p{N}]/gu, '').length;
}

/** Null when a question may be sent; else the toast text. Only the first resume counts. */
export function resumeGate(resumes: readonly ResumeRecord[]): string | null {
  if (resumes.length === 0) return NO_RESUME;
  return profileLetterCount(resumes[0]!.parsed_data) < MIN_PROFILE_LETTERS ? RESUME_TOO_THIN : null;
}

export function canSend(input: string, busy: boolean, hasJob: boolean): boolean {
  return !busy && hasJob && input.trim() !== '';
}

/** The body of jobs/{id}/smart-answer/: the question trimmed and every earlier message in order. */
export function askBody(question: string, conversation: readonly ChatMessage[]) {
  return {
    question: question.trim(),
    history: conversation.map(({ role, content }) => ({ role, content })),
  };
}
