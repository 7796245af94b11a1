import { post } from '../../../core/api/client';
import type { Result } from '../../../core/result';

/** The answer is not used: the new record arrives with the data reload. */
export function generateMatch(jobId: string): Promise<Result<unknown>> {
  return post('analyses/generate-match/', { job: jobId });
}
