import type { ResumeRecord } from '../../../core/records/records';
import { profileCompleteness } from '../editor/profileModel';

/**
 * Completeness of the current resume's stored profile as of the last data reload; 0 without a resume.
 * The stored record is measured as it is: reading it into the editor's form first would count the blank
 * entries that form adds and lift an empty profile over the gates.
 */
export function storedCompleteness(resumes: readonly Pick<ResumeRecord, 'parsed_data'>[]): number {
  return resumes.length === 0 ? 0 : profileCompleteness(resumes[0]!.parsed_data);
}
