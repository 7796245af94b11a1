import {
  COMPANY_PENDING,
  DESCRIPTION_CHARS_KEPT,
  JD_RECOGNITION_LIMIT,
  LIST_ITEM_CHARS_KEPT,
  LIST_ITEMS_KEPT,
  type Job,
} from '../../../core/jobs/job';
import { stringOf } from '../../../core/contract/payload';

/** The job form: every field is held as text. */
export interface JobForm {
  title: string;
  company: string;
  salary: string;
  experience: string;
  education: string;
  jd_text: string;
  ai_description: string;
  /** One item per line. */
  responsibilities: string;
  /** One item per line. */
  requirements: string;
  /** Items joined by "、". */
  skills: string;
}

export type FieldMessages = Partial<Record<keyof JobForm, string>>;

type ListField = 'responsibilities' | 'requirements' | 'skills';

/** What the service gets: the form's texts as they are, its three lists split into items. */
export type JobSaveBody = Omit<JobForm, ListField> & Record<ListField, string[]>;

export const EMPTY_FORM: JobForm = {
  title: '',
  company: '',
  salary: '',
  experience: '',
  education: '',
  jd_text: '',
  ai_description: '',
  responsibilities: '',
  requirements: '',
  skills: '',
};

const asList = (value: unknown): string[] => (Array.isArray(value) ? value.map(stringOf) : []);

/** Characters as the service counts them: code points, so one astral character is one. */
export function characterCount(text: string): number {
  let count = 0;
  for (const _ of text) count += 1;
  return count;
}

function cutToCharacters(text: string, max: number): string {
  return characterCount(text) <= max ? text : Array.from(text).slice(0, max).join('');
}

/** A list as the service keeps it: the first items only, each cut to the item length. */
function keptList(items: string[]): string[] {
  return items.slice(0, LIST_ITEMS_KEPT).map((item) => cutToCharacters(item, LIST_ITEM_CHARS_KEPT));
}

/** The counter under the JD field. */
export function jdCounter(jd: string): { text: string; over: boolean } {
  const count = characterCount(jd);
  return { text: `${count}/${JD_RECOGNITION_LIMIT}`, over: count > JD_RECOGNITION_LIMIT };
}

/** Duties and requirements: one item per line or per full-width semicolon; an ASCII ";" does not split. */
export function splitLines(text: string): string[] {
  return text
    .split(/[\n\uFF1B]/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

/** Skills: split at "、", ",", "，" and line feeds. */
export function splitSkills(text: string): string[] {
  return text
    .split(/[\u3001,\uFF0C\n]/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

export function formFromJob(job: Job): JobForm {
  return {
    title: stringOf(job.title),
    company: stringOf(job.company),
    salary: stringOf(job.salary),
    experience: stringOf(job.experience),
    education: stringOf(job.education),
    jd_text: stringOf(job.jd_text),
    ai_description: stringOf(job.ai_description),
    responsibilities: asList(job.responsibilities).join('\n'),
    requirements: asList(job.requirements).join('\n'),
    skills: asList(job.skills).join('\u3001'),
  };
}

/** Both messages at once; an empty result means the form may be saved. */
export function validateForSave(form: JobForm): FieldMessages {
  const messages: FieldMessages = {};
  if (form.title.trim() === '') messages.title = '请输入岗位名称';
  if (form.jd_text.trim() === '') messages.jd_text = '请输入完整岗位 JD';
  return messages;
}

/** Texts go as they stand (not trimmed); the three lists by their splitting rules, within what the service keeps. */
export function saveBody(form: JobForm): JobSaveBody {
  return {
    title: form.title,
    company: form.company,
    salary: form.salary,
    experience: form.experience,
    education: form.education,
    jd_text: form.jd_text,
    ai_description: form.ai_description,
    responsibilities: keptList(splitLines(form.responsibilities)),
    requirements: keptList(splitLines(form.requirements)),
    skills: keptList(splitSkills(form.skills)),
  };
}

export const JD_REQUIRED_FOR_RECOGNITION = '请先粘贴岗位 JD';
export const JD_TOO_LONG_FOR_RECOGNITION = `岗位 JD 超过 ${JD_RECOGNITION_LIMIT} 字，请删减后再整理`;

/** Why recognition cannot start, as the one message under the JD field; null when it can. */
export function recognitionBlocker(jd: string): string | null {
  if (jd.trim() === '') return JD_REQUIRED_FOR_RECOGNITION;
  if (characterCount(jd) > JD_RECOGNITION_LIMIT) return JD_TOO_LONG_FOR_RECOGNITION;
  return null;
}

const filled = (value: unknown): string | null => {
  const text = stringOf(value);
  return text === '' ? null : text;
};

/** Merges a recognition answer into the form, field by field; education is never changed. */
export function mergeRecognition(form: JobForm, answer: unknown): JobForm {
  const source = (answer !== null && typeof answer === 'object' && !Array.isArray(answer) ? answer : {}) as Record<
    string,
    unknown
  >;
  const merged: JobForm = { ...form };
  for (const field of ['title', 'company', 'salary', 'experience', 'jd_text'] as const) {
    merged[field] = filled(source[field]) ?? form[field];
  }
  const description = filled(source.description) ?? filled(source.ai_description);
  merged.ai_description =
    description === null ? form.ai_description : cutToCharacters(description, DESCRIPTION_CHARS_KEPT);
  for (const field of ['responsibilities', 'requirements'] as const) {
    const list = source[field];
    if (Array.isArray(list)) merged[field] = list.map(stringOf).join('\n');
  }
  if (Array.isArray(source.skills)) merged.skills = source.skills.map(stringOf).join('\u3001');
  return merged;
}

export function companyLabel(job: Pick<Job, 'company'>): string {
  return stringOf(job.company) || COMPANY_PENDING;
}

/** The non-empty ones of salary, experience and education, in that order. */
export function jobTags(job: Pick<Job, 'salary' | 'experience' | 'education'>): string[] {
  return [job.salary, job.experience, job.education].map(stringOf).filter((tag) => tag !== '');
}

/** "公司 · 薪资 · 经验 · 学历"; with no tags the line still ends in " · ". */
export function detailLine(job: Job): string {
  return `${companyLabel(job)} · ${jobTags(job).join(' · ')}`;
}

export function textList(value: unknown): string[] {
  return asList(value);
}

export function deletePrompt(job: Job): string {
  return `确定删除\u201C${stringOf(job.title)}\u201D吗？`;
}
