import type { Job as ListedJob } from '../contract/generated/records';
import type { UncheckedRecord } from '../contract/readRecord';

/** A target job as the service lists it under jobs/, passed on unchecked. */
export interface Job extends UncheckedRecord<ListedJob> {
  id: string | number;
  title?: string;
  company?: string;
  salary?: string;
  experience?: string;
  education?: string;
  jd_text?: string;
  ai_description?: string;
  responsibilities?: unknown[];
  requirements?: unknown[];
  skills?: unknown[];
}

// The dash inside the ranges is U+2013 EN DASH.
export const SALARY_OPTIONS = [
  '薪资面议',
  '10K以下',
  '10\u201315K',
  '15\u201320K',
  '20\u201330K',
  '30\u201350K',
  '50K以上',
] as const;
export const EXPERIENCE_OPTIONS = [
  '经验不限',
  '应届生',
  '1年以内',
  '1\u20133年',
  '3\u20135年',
  '5\u201310年',
  '10年以上',
] as const;

export const COMPANY_PENDING = '公司待完善';

// What the service keeps of a job; the form derives no more than this, so a save is never refused
// over a list the user did not type.
export const LIST_ITEMS_KEPT = 200;
export const LIST_ITEM_CHARS_KEPT = 2000;
export const DESCRIPTION_CHARS_KEPT = 10000;
/** The longest JD the service organizes, in characters (code points, as the service counts). */
export const JD_RECOGNITION_LIMIT = 20000;
