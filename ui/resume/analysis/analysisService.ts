import { get, post } from '../../../core/api/client';
import type { Result } from '../../../core/result';

// Every service call of the resume analysis.

export function fetchLatestReport(): Promise<Result<unknown>> {
  return get('analyses/latest-resume/');
}

export function fetchResumes(): Promise<Result<unknown>> {
  return get('resumes/');
}

export function analyzeProfileText(text: string): Promise<Result<unknown>> {
  return post('resumes/analyze-text/', { text });
}
