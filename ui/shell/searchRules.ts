import type { Job } from '../../core/jobs/job';
import { stringOf } from '../../core/contract/payload';
import type { PageKey } from './navigation';
import type { InterviewRecord, QuestionRecord } from '../../core/records/records';

export interface SearchRow {
  kind: '岗位' | '题目' | '记录';
  title: string;
  detail: string;
  target: PageKey;
}

export const SEARCH_LIMIT = 10;

/** The field's text trimmed at both ends and in lower case; empty means no result list. */
export function searchKey(text: string): string {
  return text.trim().toLowerCase();
}

/** Jobs, then questions, then interviews, each in loaded order; only the first ten. */
export function searchRows(
  key: string,
  lists: { jobs: readonly Job[]; questions: readonly QuestionRecord[]; interviews: readonly InterviewRecord[] },
  formatDate: (value: string | undefined) => string,
): SearchRow[] {
  if (key === '') return [];
  const rows: SearchRow[] = [];
  for (const job of lists.jobs) {
    if ([stringOf(job.title), stringOf(job.company), stringOf(job.jd_text)].join(' ').toLowerCase().includes(key)) {
      rows.push({
        kind: '岗位',
        title: stringOf(job.title),
        detail: stringOf(job.company) || '目标岗位',
        target: 'jobs',
      });
    }
  }
  for (const question of lists.questions) {
    if ([stringOf(question.content), stringOf(question.answer_guide)].join(' ').toLowerCase().includes(key)) {
      rows.push({ kind: '题目', title: stringOf(question.content), detail: 'AI 面试题', target: 'questions' });
    }
  }
  for (const interview of lists.interviews) {
    if ([stringOf(interview.job_title), stringOf(interview.job_company)].join(' ').toLowerCase().includes(key)) {
      rows.push({
        kind: '记录',
        title: stringOf(interview.job_title) || '综合面试',
        detail: formatDate(interview.create_datetime),
        target: 'records',
      });
    }
  }
  return rows.slice(0, SEARCH_LIMIT);
}

/** The bell's red dot: notifications on and at least one notice not read. */
export function showsUnreadDot(notificationsOn: boolean, notices: readonly { is_read?: unknown }[]): boolean {
  return notificationsOn && notices.some((notice) => notice.is_read === false);
}

/**
 * The highlighted result after a key press in the search field: arrows move through the rows and
 * wrap around, Home and End jump; -1 means none. Other keys keep it.
 */
export function nextActiveRow(current: number, key: string, rowCount: number): number {
  if (rowCount === 0) return -1;
  switch (key) {
    case 'ArrowDown':
      return current < 0 || current >= rowCount - 1 ? 0 : current + 1;
    case 'ArrowUp':
      return current <= 0 ? rowCount - 1 : current - 1;
    case 'Home':
      return 0;
    case 'End':
      return rowCount - 1;
    default:
      return Math.min(current, rowCount - 1);
  }
}
