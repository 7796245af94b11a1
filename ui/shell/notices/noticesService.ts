import { del, get } from '../../../core/api/client';
import type { Result } from '../../../core/result';
import type { Notice } from './notice';

/** Fetching the full notice is what marks it read on the service. */
export function fetchNotice(id: string): Promise<Result<Notice>> {
  return get<Notice>(`notices/${encodeURIComponent(id)}/`);
}

export function deleteNotice(id: string): Promise<Result<unknown>> {
  return del(`notices/${encodeURIComponent(id)}/`);
}

/**
 * The notice list alone, for refreshing it between data reloads; a payload that is not a list holds none.
 * Unchecked like the data reload's lists, so that both give the notice centre the same records.
 */
export async function fetchNotices(): Promise<Result<Notice[]>> {
  const result = await get<unknown>('notices/');
  if (!result.ok) return result;
  return { ok: true, value: Array.isArray(result.value) ? (result.value as Notice[]) : [] };
}
