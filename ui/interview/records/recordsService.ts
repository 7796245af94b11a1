import { del } from '../../../core/api/client';
import type { Result } from '../../../core/result';

// The records page's one service call; the answer is not used, the data reload follows.
export function deleteInterview(id: string): Promise<Result<unknown>> {
  return del(`interviews/${encodeURIComponent(id)}/`);
}
