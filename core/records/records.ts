import type { Analysis, Interview, Notice, Question, Resume } from '../contract/generated/records';
import type { UncheckedRecord } from '../contract/readRecord';
import type { Job } from '../jobs/job';

// The record members the shell itself reads; each owning page widens its own type. The lists are
// passed on unchecked, as sent, since their readers accept more than the contract (counts as text).
export type RecordId = string | number;

export interface QuestionRecord extends UncheckedRecord<Question> {
  id: RecordId;
  content?: string;
  answer_guide?: string;
}
export interface InterviewRecord extends UncheckedRecord<Interview> {
  id: RecordId;
  job_title?: string;
  job_company?: string;
  create_datetime?: string;
}
export interface NoticeRecord extends UncheckedRecord<Notice> {
  id: RecordId;
  is_read?: boolean;
  title?: string | null;
  content?: string | null;
  notice_type?: string | null;
  publish_at?: string | null;
  create_datetime?: string | null;
}
export interface ResumeRecord extends UncheckedRecord<Resume> {
  id: RecordId;
}
export interface AnalysisRecord extends UncheckedRecord<Analysis> {
  id: RecordId;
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
