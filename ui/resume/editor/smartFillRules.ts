import { isRecord } from '../../../core/contract/payload';
import {
  ALTERNATIVE_KEYS,
  ENTRY_LIST_KEYS,
  firstPresent,
  isEmptyValue,
  normalizeEntries,
  normalizeTags,
  textOf,
  type ProfileTextKey,
  type ResumeProfile,
} from './profileModel';

// The editor's smart fill: where its text comes from and how the answer joins the working form.

export const MIN_FILL_CHARS = 20;
export const OCR_PENDING_MARK = '等待OCR';
export const NO_RESUME_TEXT = '请先上传 PDF 或图片简历';
export const NOT_ENOUGH_TEXT = '没有读取到足够的简历文字，请确认文件清晰且包含可识别文字';
export const EMPTY_FILL_ANSWER = 'AI 没有返回可填充内容';
export const fillFailure = (error: string): string => `解析并填充失败：${error}`;

/** Characters (not UTF-16 units) of the trimmed text reach the minimum. */
export const longEnough = (text: string): boolean => Array.from(text.trim()).length >= MIN_FILL_CHARS;

/** The record's `parsed_text` as the editor may use it: trimmed, not a stored profile, not waiting for OCR. */
export function usableParsedText(parsedText: unknown): string {
  const text = textOf(parsedText).trim();
  return text.startsWith('{') || text.includes(OCR_PENDING_MARK) ? '' : text;
}

/** An absent answer, an empty text or a record without keys has nothing to fill. */
export const hasFillContent = (answer: unknown): answer is Record<string, unknown> =>
  isRecord(answer) && Object.keys(answer).length > 0;

const ANSWER_KEYS: Readonly<Record<ProfileTextKey, readonly string[]>> = {
  name: ['name'],
  mobile: ['mobile'],
  email: ['email'],
  gender: ['gender'],
  birthdate: ['birthdate'],
  work_years: ['work_years'],
  avatar: ['avatar', 'resume_photo_url'],
  target_title: ['target_title', 'title'],
  intended_city: ['intended_city'],
  expected_salary: ['expected_salary'],
  available_date: ['available_date'],
};

/** The first of the keys whose value carries something (not empty text, 0, false or null). */
function firstNonEmpty(answer: Record<string, unknown>, keys: readonly string[]): unknown {
  for (const key of keys) if (!isEmptyValue(answer[key])) return answer[key];
  return undefined;
}

/** Keys of the profile that name one thing in several ways: an answer's key replaces all of them. */
const KEY_FAMILIES: readonly (readonly string[])[] = [
  ...Object.values(ALTERNATIVE_KEYS),
  ANSWER_KEYS.avatar,
  ANSWER_KEYS.target_title,
];

/**
 * The profile the page's fill stores: the stored profile with what the file supplied put in.
 * A file cannot hold the photo, the custom fields, the module switches, folds and order, or
 * anything the answer leaves empty, so those stay as the user had them.
 */
export function profileAfterPageFill(stored: unknown, answer: Record<string, unknown>): Record<string, unknown> {
  const supplied = Object.entries(answer).filter(
    ([, value]) => !isEmptyValue(value) && !(Array.isArray(value) && value.length === 0),
  );
  const next: Record<string, unknown> = isRecord(stored) ? { ...stored } : {};
  for (const family of KEY_FAMILIES) {
    if (supplied.some(([key]) => family.includes(key))) for (const key of family) delete next[key];
  }
  for (const [key, value] of supplied) next[key] = value;
  return next;
}

/**
 * The answer merged into the working form: values the answer carries replace, everything else
 * (custom fields, module state, fields the answer leaves empty) stays.
 */
export function mergeFillAnswer(form: ResumeProfile, answer: Record<string, unknown>): ResumeProfile {
  const next: ResumeProfile = { ...form };
  for (const [field, keys] of Object.entries(ANSWER_KEYS) as [ProfileTextKey, readonly string[]][]) {
    const value = firstNonEmpty(answer, keys);
    const text = textOf(value);
    if (text !== '') next[field] = text;
  }
  for (const list of ENTRY_LIST_KEYS) {
    const value = firstPresent(answer, ALTERNATIVE_KEYS[list]);
    if (value !== undefined && value !== 0 && value !== false) next[list] = normalizeEntries(value);
  }
  const honors = firstPresent(answer, ALTERNATIVE_KEYS.honors);
  if (Array.isArray(honors)) next.honors = normalizeTags(honors);
  const summary = textOf(answer.summary);
  if (summary !== '') next.summary = summary;
  return next;
}
