import { get, post } from '../../../core/api/client';
import { err, ok, type Result } from '../../../core/result';
import { isRecord, stringOf } from '../../../core/contract/payload';
import type { ResumeProfile } from './profileModel';

// Every service call of the online resume editor.

/** Writes the whole profile into the user's resume. */
export function updateProfile(resumeId: string, profile: ResumeProfile): Promise<Result<unknown>> {
  return post(`resumes/${encodeURIComponent(resumeId)}/update-profile/`, { parsed_data: profile });
}

/** Creates the online resume; answers with the new record's id (empty when the answer has none). */
export async function createOnline(profile: ResumeProfile): Promise<Result<string>> {
  const result = await post<unknown>('resumes/create-online/', { parsed_data: profile });
  if (!result.ok) return result;
  return ok(stringOf(isRecord(result.value) ? result.value.id : undefined));
}

export const NO_OPTIMIZED_TEXT = 'AI 未返回有效的优化内容';

/** Rewrites one text; the answer's first section holds the suggestion. */
export async function optimizeText(text: string): Promise<Result<string>> {
  const result = await post<unknown>('resumes/optimize-profile/', {
    profile: { sections: [{ title: '详细内容', content: text }] },
  });
  if (!result.ok) return result;
  const sections = isRecord(result.value) ? result.value.sections : undefined;
  const first: unknown = Array.isArray(sections) ? sections[0] : undefined;
  const content = isRecord(first) ? first.content : undefined;
  const suggestion = stringOf(content).trim();
  return suggestion === '' ? err(NO_OPTIMIZED_TEXT) : ok(suggestion);
}

/** Reads resume text into profile keys; the answer is used as it comes. */
export function smartFill(text: string): Promise<Result<unknown>> {
  return post<unknown>('resumes/smart-fill/', { text });
}

/** Replaces the stored profile with a fill answer, keeping the text it was read from. */
export function storeFilledProfile(resumeId: string, answer: unknown, text: string): Promise<Result<unknown>> {
  return post(`resumes/${encodeURIComponent(resumeId)}/update-profile/`, { parsed_data: answer, parsed_text: text });
}

/** The stored profile of the resume with this id, read afresh; an empty record when it has none. */
export async function fetchStoredProfile(resumeId: string): Promise<Result<unknown>> {
  const list = await get<unknown>('resumes/');
  if (!list.ok) return list;
  const record: unknown = Array.isArray(list.value)
    ? list.value.find((r) => isRecord(r) && String(r.id) === resumeId)
    : undefined;
  return ok(isRecord(record) && isRecord(record.parsed_data) ? record.parsed_data : {});
}
