import { get, post } from '../../core/api/client';
import type { Result } from '../../core/result';
import { isResume } from '../../core/contract/generated/checks';
import { readRecord } from '../../core/contract/readRecord';
import { uploadFileType } from './resumeRules';

// The resume page's own service call. The list itself comes with the shell's data reload; the
// upload's answer is not used (the reload that follows brings the new record).

export function uploadResume(file: File): Promise<Result<unknown>> {
  const form = new FormData();
  form.append('file', file, file.name);
  form.append('name', file.name);
  form.append('file_type', uploadFileType(file.name));
  return post('resumes/', form);
}

/** The first record's stored text, for noticing that a reading in the background has ended. */
export async function fetchNewestResumeText(): Promise<Result<string>> {
  const list = await get<unknown>('resumes/');
  if (!list.ok) return list;
  const first: unknown = Array.isArray(list.value) ? list.value[0] : undefined;
  return { ok: true, value: readRecord(isResume, first)?.parsed_text ?? '' };
}
