import type { Job } from '../../../core/jobs/job';
import type { AnalysisRecord } from '../../../core/records/records';
import { isRecord, numberOf, stringOf, textOrJson } from '../../../core/contract/payload';
import { readTextList } from '../analysis/textForms';

export interface Dimension {
  title: string;
  score: number;
}
export interface Insight {
  score: number;
  analysis: string;
}

/** A match analysis as the page shows it. */
export interface MatchReport {
  score: number;
  jobTitle: string;
  jobCompany: string;
  coverage: number;
  dimensions: Dimension[];
  competitiveness: Insight;
  interviewRisk: Insight;
  optimizationImpact: Insight;
  conclusion: string;
  coreKeywords: string[];
  missingKeywords: string[];
  suggestions: string[];
}

/** Dimensions: a list of records (others become a title with score 0), or a record of title to score or to {score}. */
export function readDimensions(value: unknown): Dimension[] {
  if (Array.isArray(value)) {
    return value.map((item) =>
      isRecord(item)
        ? { title: textOrJson(item.title), score: numberOf(item.score) }
        : { title: textOrJson(item), score: 0 },
    );
  }
  if (isRecord(value)) {
    return Object.entries(value).map(([title, entry]) => ({
      title,
      score: numberOf(isRecord(entry) ? entry.score : entry),
    }));
  }
  return [];
}

/** An insight record; a value that is not a record counts as absent. */
export function readInsight(value: unknown): Insight {
  if (!isRecord(value)) return { score: 0, analysis: '' };
  return { score: numberOf(value.score), analysis: textOrJson(value.analysis) };
}

function firstText(...values: unknown[]): string {
  for (const value of values) {
    const text = textOrJson(value);
    if (text.trim() !== '') return text;
  }
  return '';
}

/** Suggestions, falling back to `optimization_suggestions` when `suggestions` gives nothing. */
export function readSuggestions(result: Record<string, unknown>): string[] {
  const own = readTextList(result.suggestions);
  return own.length > 0 ? own : readTextList(result.optimization_suggestions);
}

export function readMatchReport(record: AnalysisRecord): MatchReport {
  const result = isRecord(record.result) ? record.result : {};
  return {
    score: numberOf(record.score),
    jobTitle: firstText(record.job_title) || '目标岗位',
    jobCompany: textOrJson(record.job_company),
    coverage: numberOf(result.jd_coverage),
    dimensions: readDimensions(result.dimensions),
    competitiveness: readInsight(result.competitiveness),
    interviewRisk: readInsight(result.interview_risk),
    optimizationImpact: readInsight(result.optimization_impact),
    conclusion: firstText(result.summary, result.analysis) || '报告已生成',
    coreKeywords: readTextList(result.core_keywords),
    missingKeywords: readTextList(result.missing_keywords),
    suggestions: readSuggestions(result),
  };
}

const inList = (id: string, jobs: readonly Job[]): boolean => jobs.some((job) => stringOf(job.id) === id);

/**
 * The job the page starts with: the run store's choice while it still names a job of the list,
 * else the first job, else none (''). A deleted job is no selection, as on the practice pages.
 */
export function initialSelection(stored: string | null, jobs: readonly Job[]): string {
  return stored && inList(stored, jobs) ? stored : stringOf(jobs[0]?.id);
}

/** While none is selected, or the selected job has been deleted since, the first job of the list is. */
export function effectiveSelection(selected: string, jobs: readonly Job[]): string {
  return selected && inList(selected, jobs) ? selected : stringOf(jobs[0]?.id);
}

export function jobOptionLabel(job: Job): string {
  return `${textOrJson(job.title)} · ${textOrJson(job.company)}`;
}

/** The newest match of the selected job (the list is newest first), else the first match of any job. */
export function shownAnalysis(analyses: readonly AnalysisRecord[], selectedJob: string): AnalysisRecord | null {
  const matches = analyses.filter((record) => record.analysis_type === 'match');
  const ofJob = selectedJob === '' ? undefined : matches.find((record) => stringOf(record.job) === selectedJob);
  return ofJob ?? matches[0] ?? null;
}
