import { del, patch, post } from '../../../core/api/client';
import type { Result } from '../../../core/result';
import type { JobSaveBody } from './jobRules';

// Every service call of the jobs page, in one place. Answers to create and update are not
// used: the page relies on the data reload that follows.

export function recognizeJd(jdText: string): Promise<Result<unknown>> {
  return post('jobs/recognize-jd/', { jd_text: jdText });
}

export function createJob(body: JobSaveBody): Promise<Result<unknown>> {
  return post('jobs/', { ...body, source: 'paste' });
}

export function updateJob(id: string, body: JobSaveBody): Promise<Result<unknown>> {
  return patch(`jobs/${encodeURIComponent(id)}/`, body);
}

export function deleteJob(id: string): Promise<Result<unknown>> {
  return del(`jobs/${encodeURIComponent(id)}/`);
}
