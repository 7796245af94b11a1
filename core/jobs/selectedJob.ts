import { runStore, StoreKeys } from '../store/stores';
import type { Job } from './job';

/**
 * The job a practice page starts with: the stored selection when it still names a job of the
 * list, else the first job, else none. A stale id (the job was deleted) counts as no selection.
 */
export function startingJobId(stored: string | null, jobs: readonly Pick<Job, 'id'>[]): string {
  if (stored !== null && jobs.some((job) => String(job.id) === stored)) return stored;
  return jobs.length > 0 ? String(jobs[0]!.id) : '';
}

export function readSelectedJob(jobs: readonly Pick<Job, 'id'>[]): string {
  return startingJobId(runStore.read(StoreKeys.selectedJob), jobs);
}
