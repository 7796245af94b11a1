import type { Job } from '../jobs/job';

// The record members the shell itself reads; each owning page widens its own type.
export type RecordId = string | number;

export interface QuestionRecord {
  id: RecordId;
  content?: string;
  answer_guide?: string;
  [member: string]: unknown;
}
export interface InterviewRecord {
  id: RecordId;
  job_title?: string;
  job_company?: string;
  create_datetime?: string;
  [member: string]: unknown;
}
export interface NoticeRecord {
  id: RecordId;
  is_read?: boolean;
  [member: string]: unknown;
}
export interface ResumeRecord {
  id: RecordId;
  [member: string]: unknown;
}
export interface AnalysisRecord {
  id: RecordId;
  [member: string]: unknown;
}

/** The six lists of the data reload, each in the order the service returned it. */
export interface DataLists {
  jobs: Job[];
  resumes: ResumeRecord[];
  questions: QuestionRecord[];
  interviews: InterviewRecord[];
  analyses: AnalysisRecord[];
  notices: NoticeRecord[];
}

export const EMPTY_LISTS: DataLists = {
  jobs: [],
  resumes: [],
  questions: [],
  interviews: [],
  analyses: [],
  notices: [],
};
