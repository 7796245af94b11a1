import type { AnalysisRecord, InterviewRecord } from '../../../core/records/records';
import { numberOf } from '../../../core/contract/payload';

// Everything the dashboard shows is derived from the shell's lists, in the order the service sent them.

type HomeInterview = InterviewRecord & { score?: unknown; status?: unknown; duration_seconds?: unknown };

const SERIES_LENGTH = 10;

export const isCompleted = (interview: HomeInterview) => interview.status === 'completed';

export function latestInterview<T extends InterviewRecord>(interviews: readonly T[]): T | null {
  return interviews[0] ?? null;
}

/** The first ten completed interviews, oldest of them first. */
export function scoreSeries(interviews: readonly HomeInterview[]): number[] {
  return interviews
    .filter(isCompleted)
    .slice(0, SERIES_LENGTH)
    .reverse()
    .map((i) => numberOf(i.score));
}

/** Whole minutes, an exact half going up: 90 s → 2, 89 s → 1. */
export function wholeMinutes(seconds: unknown): number {
  return Math.floor(numberOf(seconds) / 60 + 0.5);
}

/** The first ten interviews of any status, oldest of them first, in whole minutes. */
export function durationSeries(interviews: readonly HomeInterview[]): number[] {
  return interviews
    .slice(0, SERIES_LENGTH)
    .reverse()
    .map((i) => wholeMinutes(i.duration_seconds));
}

export function latestScore(interviews: readonly HomeInterview[]): number {
  const latest = latestInterview(interviews);
  return latest ? numberOf(latest.score) : 0;
}

export interface AnalysisMix {
  job: number;
  resume: number;
  match: number;
}

export function analysisMix(analyses: readonly AnalysisRecord[]): AnalysisMix {
  const count = (kind: string) => analyses.filter((a) => a.analysis_type === kind).length;
  return { job: count('job'), resume: count('resume'), match: count('match') };
}

export function resumeState(resumeCount: number): string {
  return resumeCount > 0 ? '已上传' : '待完善';
}

export function interviewDurationSeconds(interview: HomeInterview): number {
  return numberOf(interview.duration_seconds);
}

export function interviewState(interview: HomeInterview): string {
  return isCompleted(interview) ? '已完成复盘' : '进行中';
}

export function interviewHeading(interview: HomeInterview): string {
  return typeof interview.job_title === 'string' && interview.job_title !== '' ? interview.job_title : '综合面试';
}
