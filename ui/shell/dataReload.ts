import { get } from '../../core/api/client';
import type { UserRecord } from '../../core/auth/session';
import { err, ok, type Result } from '../../core/result';
import type { DataLists } from '../../core/records/records';

const LIST_PATHS = {
  jobs: 'jobs/',
  resumes: 'resumes/',
  questions: 'questions/',
  interviews: 'interviews/',
  analyses: 'analyses/',
  notices: 'notices/',
} as const satisfies Record<keyof DataLists, string>;

type ListName = keyof typeof LIST_PATHS;

/**
 * Fetches the six lists at the same time. Either all six arrive, or the message of the
 * first failing one (in list order) comes back and the caller keeps its old lists.
 */
export async function fetchAllLists(): Promise<Result<DataLists>> {
  const names = Object.keys(LIST_PATHS) as ListName[];
  const results = await Promise.all(names.map((name) => get<unknown>(LIST_PATHS[name])));
  const lists = {} as Record<ListName, unknown[]>;
  for (const [index, name] of names.entries()) {
    const result = results[index]!;
    if (!result.ok) return err(result.error);
    // A payload that is not a list holds no records. The items go on unchecked: the pages' readers
    // accept more than the contract (counts as text), which a check here would strip.
    lists[name] = Array.isArray(result.value) ? result.value : [];
  }
  return ok(lists as unknown as DataLists);
}

/**
 * Whose lists the shell holds: the signed-in user's id, else the mobile number ('' when
 * unknown). The lists stay over a sign-out, but a different account must never see them.
 */
export function accountKey(user: UserRecord | null): string {
  if (!user) return '';
  for (const value of [user.id, user.user_id, user.mobile]) {
    if ((typeof value === 'string' && value !== '') || typeof value === 'number') return String(value);
  }
  return '';
}
