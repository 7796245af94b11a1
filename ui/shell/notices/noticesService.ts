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
