import { API_BASE } from '../../core/api/client';
import { RESUME_FILE_KINDS, RESUME_SIZE_LIMIT, type ResumeFileKind } from '../../core/contract/constants';
import { isResume } from '../../core/contract/generated/checks';
import type { Resume } from '../../core/contract/generated/records';
import { textOnly } from '../../core/contract/payload';
import { readRecord, type WireRecord } from '../../core/contract/readRecord';
import { ResumeTexts, type ResumeRecord } from './resume';

/** Text after the last "." of a name; the whole name when it has none. */
function afterLastDot(name: string): string {
  return name.slice(name.lastIndexOf('.') + 1);
}

/** Text after the last "."; empty when the name has no ".". */
function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1);
}

/** The record's members as the service sends them; any other value (or no record) reads as absent. */
const membersOf = (record: unknown): WireRecord<Resume> => readRecord(isResume, record) ?? {};

/**
 * Where the record's file lives. Absolute http(s) addresses are kept; anything else is a path on
 * the service's origin (the base URL's own path is not used).
 */
export function resolveFileAddress(
  record: Pick<ResumeRecord, 'file_url'> | null | undefined,
  baseUrl: string = API_BASE,
): string {
  const text = membersOf(record).file_url ?? '';
  if (/^https?:\/\//i.test(text)) return text;
  try {
    const origin = new URL(baseUrl).origin;
    const path = '/' + text.replace(/^\/+/, '');
    const resolved = new URL(path, origin);
    if (resolved.origin === origin) return resolved.href;
    // A path such as "\\other.host/a.pdf" would otherwise leave the service's origin (the
    // address parser reads "\" as "/"): keep it a path there.
    const onOrigin = new URL(origin);
    onOrigin.pathname = path;
    return onOrigin.href;
  } catch {
    return text;
  }
}

/** A non-empty `file_type` decides alone; otherwise the name's extension. */
export function isPdfResume(record: Pick<ResumeRecord, 'name' | 'file_type'> | null | undefined): boolean {
  const { file_type: fileType = '', name = '' } = membersOf(record);
  const kind = fileType !== '' ? fileType : afterLastDot(name);
  return kind.toLowerCase() === 'pdf';
}

/** The card's text after "解析状态：". */
export function parseStatusText(status: unknown): string {
  const value = textOnly(status);
  if (value === 'uploaded') return '已上传，等待解析';
  if (value === 'completed') return '解析完成';
  return value === '' ? '待解析' : value;
}

/** The service is still reading the file's text (a picture or a scan, recognised in the background). */
export const textPending = (record: ResumeRecord | undefined): boolean =>
  (membersOf(record).parsed_text ?? '').includes('等待OCR');

/** How often the page asks whether a pending reading has ended. */
export const PENDING_TEXT_POLL_MS = 3000;

export const hasFile = (record: ResumeRecord | undefined): boolean => (membersOf(record).file_url ?? '') !== '';

/** Title of the preview window. */
export const previewTitle = (record: ResumeRecord): string => membersOf(record).name || ResumeTexts.previewTitle;

/** What the page needs of a file before upload: its name, size and first bytes. */
export interface FileFacts {
  name: string;
  size: number;
  /** The first bytes of the file (8 are read; fewer when the file is shorter). */
  head: Uint8Array;
}

/** The kind of resume file the name's lower-case extension says; undefined for any other. */
const kindNamed = (name: string): ResumeFileKind | undefined =>
  RESUME_FILE_KINDS.find((kind) => kind.extension === extensionOf(name).toLowerCase());

/**
 * Size, extension, then content, stopping at the first failure; null when the file passes.
 * The size is checked first so that an oversized file is never read.
 */
export function sizeAndNameProblem(facts: Pick<FileFacts, 'name' | 'size'>): string | null {
  if (facts.size > RESUME_SIZE_LIMIT) return ResumeTexts.tooLarge;
  if (kindNamed(facts.name) === undefined) return ResumeTexts.badExtension;
  return null;
}

export function validateResumeFile(facts: FileFacts): string | null {
  const early = sizeAndNameProblem(facts);
  if (early) return early;
  const signature = kindNamed(facts.name)?.signature ?? [];
  const matches = facts.head.length >= signature.length && signature.every((byte, i) => facts.head[i] === byte);
  return matches ? null : ResumeTexts.badContent;
}

/** The upload form's `file_type`: the extension as written, "pdf" when there is none. */
export function uploadFileType(name: string): string {
  return extensionOf(name) || 'pdf';
}
