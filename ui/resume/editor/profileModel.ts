// The online resume profile: its fields and modules, how a stored or AI-supplied record is read
// into the editor's working form, and the completeness percentage.
import { COMPLETENESS_MODULES } from '../../../core/contract/constants';
import { isRecord } from '../../../core/contract/payload';

export const MODULE_KEYS = [
  'basic',
  'target',
  'education',
  'work',
  'internship',
  'projects',
  'honors',
  'summary',
] as const;
export type ModuleKey = (typeof MODULE_KEYS)[number];

/** Shown order when nothing (or the canonical order itself) is stored. */
export const DEFAULT_MODULE_ORDER: readonly ModuleKey[] = [
  'target',
  'basic',
  'education',
  'summary',
  'work',
  'internship',
  'projects',
  'honors',
];

export const MODULE_TITLES: Readonly<Record<ModuleKey, string>> = {
  basic: '基础信息',
  target: '求职意向',
  education: '教育背景',
  work: '工作经历',
  internship: '实习经历',
  projects: '项目经历',
  honors: '荣誉证书',
  summary: '个人优势',
};

export const ENTRY_LIST_KEYS = ['education', 'work', 'internship', 'projects'] as const;
export type EntryListKey = (typeof ENTRY_LIST_KEYS)[number];

export const BASIC_TEXT_KEYS = ['name', 'mobile', 'email', 'gender', 'birthdate', 'work_years', 'avatar'] as const;
export const TARGET_TEXT_KEYS = ['target_title', 'intended_city', 'expected_salary', 'available_date'] as const;
export type ProfileTextKey = (typeof BASIC_TEXT_KEYS)[number] | (typeof TARGET_TEXT_KEYS)[number];

export const GENDER_OPTIONS = ['男', '女', '其他'] as const;
export const WORK_YEARS_OPTIONS = ['应届/在校', '1年以内', '1-3年', '3-5年', '5-10年', '10年以上'] as const;
export const AVAILABLE_DATE_OPTIONS = ['随时到岗', '一周内到岗', '两周内到岗', '一个月内到岗', '到岗时间不限'] as const;
export const DEGREE_OPTIONS = ['初中', '高中/中专', '大专', '本科', '硕士', '博士', '其他'] as const;

export interface ResumeEntry {
  id: string;
  name: string;
  secondary: string;
  role: string;
  start_date: string;
  end_date: string;
  content: string;
}

export interface CustomField {
  id: string;
  title: string;
  value: string;
}

/** The working form; members in the order the editor writes them. */
export interface ResumeProfile {
  name: string;
  mobile: string;
  email: string;
  gender: string;
  birthdate: string;
  work_years: string;
  avatar: string;
  target_title: string;
  intended_city: string;
  expected_salary: string;
  available_date: string;
  education: ResumeEntry[];
  work: ResumeEntry[];
  internship: ResumeEntry[];
  projects: ResumeEntry[];
  honors: string[];
  summary: string;
  custom_fields: CustomField[];
  module_settings: Record<ModuleKey, boolean>;
  module_collapsed: Record<ModuleKey, boolean>;
  module_order: ModuleKey[];
}

/** Keys read (never written) for each list, in order of preference. */
export const ALTERNATIVE_KEYS: Readonly<Record<EntryListKey | 'honors', readonly string[]>> = {
  education: ['education_entries', 'education'],
  work: ['work_entries', 'work', 'experience'],
  internship: ['internship_entries', 'internship'],
  projects: ['project_entries', 'projects'],
  honors: ['honor_entries', 'honors', 'certificates'],
};

const ENTRY_SOURCE_KEYS: Readonly<Record<Exclude<keyof ResumeEntry, 'id' | 'content'>, readonly string[]>> = {
  name: ['name', 'school', 'company', 'project_name', 'title'],
  secondary: ['secondary', 'major', 'department', 'industry', 'project_type'],
  role: ['role', 'position', 'degree'],
  start_date: ['start_date', 'startDate'],
  end_date: ['end_date', 'endDate'],
};
const CONTENT_SOURCE_KEYS = ['content', 'detail', 'description', 'responsibilities'] as const;

/** A version-4 UUID text; falls back to the random source where randomUUID is missing (insecure origins). */
export function newId(): string {
  const source = globalThis.crypto;
  if (typeof source?.randomUUID === 'function') return source.randomUUID();
  const bytes = new Uint8Array(16);
  source.getRandomValues(bytes);
  bytes[6] = (bytes[6]! & 0x0f) | 0x40;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/** Empty text, 0, false, null and absent carry nothing; lists and records always do here. */
export function isEmptyValue(value: unknown): boolean {
  return value === undefined || value === null || value === '' || value === 0 || value === false;
}

/**
 * The text form used for every scalar of the profile. Values that carry nothing read as empty;
 * a list of plain values reads as its elements joined with "、"; a record has no sensible text.
 */
export function textOf(value: unknown): string {
  if (isEmptyValue(value)) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean' || typeof value === 'bigint') return String(value);
  if (Array.isArray(value))
    return value
      .filter((v) => !isRecord(v) && !Array.isArray(v))
      .map(textOf)
      .filter(Boolean)
      .join('、');
  return '';
}

/** The first value under the keys that is not absent, null or the empty text (0, false and [] count). */
export function firstPresent(record: unknown, keys: readonly string[]): unknown {
  if (!isRecord(record)) return undefined;
  for (const key of keys) {
    const value = record[key];
    if (value !== undefined && value !== null && value !== '') return value;
  }
  return undefined;
}

export function blankEntry(): ResumeEntry {
  return { id: newId(), name: '', secondary: '', role: '', start_date: '', end_date: '', content: '' };
}

function firstNonEmpty(record: Record<string, unknown>, keys: readonly string[]): unknown {
  for (const key of keys) {
    if (!isEmptyValue(record[key])) return record[key];
  }
  return undefined;
}

function entryOf(element: unknown): ResumeEntry {
  const source = element === undefined ? {} : element;
  if (!isRecord(source)) return blankEntry();
  const id = firstNonEmpty(source, ['id']);
  const content = firstNonEmpty(source, CONTENT_SOURCE_KEYS);
  return {
    id: id === undefined ? newId() : textOf(id),
    name: textOf(firstNonEmpty(source, ENTRY_SOURCE_KEYS.name)),
    secondary: textOf(firstNonEmpty(source, ENTRY_SOURCE_KEYS.secondary)),
    role: textOf(firstNonEmpty(source, ENTRY_SOURCE_KEYS.role)),
    start_date: textOf(firstNonEmpty(source, ENTRY_SOURCE_KEYS.start_date)),
    end_date: textOf(firstNonEmpty(source, ENTRY_SOURCE_KEYS.end_date)),
    content: Array.isArray(content) ? content.map((line) => textOf(line)).join('\n') : textOf(content),
  };
}

/** Any stored or AI-supplied value as a non-empty list of entries. */
export function normalizeEntries(value: unknown): ResumeEntry[] {
  if (typeof value === 'string' && value.trim() !== '') return [{ ...blankEntry(), content: value.trim() }];
  if (Array.isArray(value) && value.length > 0) return Array.from(value, entryOf);
  return [blankEntry()];
}

/** Text elements stay as they are, others give their `name`; empty texts go, duplicates stay. */
export function normalizeTags(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return Array.from(value, (tag) => (typeof tag === 'string' ? tag : isRecord(tag) ? textOf(tag.name) : '')).filter(
    (tag) => tag !== '',
  );
}

function normalizeCustomFields(value: unknown): CustomField[] {
  if (!Array.isArray(value)) return [];
  // Rows are told apart by id, so a stored row without one gets one; the value is kept otherwise.
  return value.filter(isRecord).map((field) => ({
    id: isEmptyValue(field.id) ? newId() : textOf(field.id),
    title: textOf(field.title),
    value: textOf(field.value),
  }));
}

function moduleFlags(stored: unknown, isSet: (flag: unknown) => boolean): Record<ModuleKey, boolean> {
  const record = isRecord(stored) ? stored : {};
  return Object.fromEntries(MODULE_KEYS.map((key) => [key, isSet(record[key])])) as Record<ModuleKey, boolean>;
}

function sameOrder(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((key, i) => key === b[i]);
}

/** The stored order when it is a real rearrangement of all eight modules; else the default order. */
export function readModuleOrder(stored: unknown): ModuleKey[] {
  if (!Array.isArray(stored)) return [...DEFAULT_MODULE_ORDER];
  const order = stored.map((key) => String(key));
  const complete = order.length === MODULE_KEYS.length && MODULE_KEYS.every((key) => order.includes(key));
  if (!complete || sameOrder(order, MODULE_KEYS)) return [...DEFAULT_MODULE_ORDER];
  return order as ModuleKey[];
}

/**
 * A stored profile (the record's `parsed_data`, or nothing) as the editor's working form.
 * `signedInMobile` is the signed-in user's number, used when the profile holds none.
 */
export function readProfile(raw: unknown, signedInMobile?: unknown): ResumeProfile {
  const g = isRecord(raw) ? raw : {};
  const text = (key: string) => textOf(g[key]);
  return {
    name: text('name'),
    mobile: text('mobile') || textOf(signedInMobile),
    email: text('email'),
    gender: text('gender'),
    birthdate: text('birthdate'),
    work_years: text('work_years'),
    avatar: text('avatar'),
    target_title: text('target_title') || text('title'),
    intended_city: text('intended_city'),
    expected_salary: text('expected_salary'),
    available_date: text('available_date'),
    education: normalizeEntries(firstPresent(g, ALTERNATIVE_KEYS.education)),
    work: normalizeEntries(firstPresent(g, ALTERNATIVE_KEYS.work)),
    internship: normalizeEntries(firstPresent(g, ALTERNATIVE_KEYS.internship)),
    projects: normalizeEntries(firstPresent(g, ALTERNATIVE_KEYS.projects)),
    honors: normalizeTags(firstPresent(g, ALTERNATIVE_KEYS.honors)),
    summary: text('summary'),
    custom_fields: normalizeCustomFields(g.custom_fields),
    module_settings: moduleFlags(g.module_settings, (flag) => flag !== false),
    module_collapsed: moduleFlags(g.module_collapsed, (flag) => flag === true),
    module_order: readModuleOrder(g.module_order),
  };
}

function isFilled(value: unknown): boolean {
  if (typeof value === 'string') return value.trim() !== '';
  if (Array.isArray(value)) return value.some(isFilled);
  if (isRecord(value)) return Object.values(value).some(isFilled);
  return value === true || (typeof value === 'number' && value !== 0 && !Number.isNaN(value));
}

/** An item's value: the first of its keys that is not empty text, else the last key's value. */
function itemValue(p: Record<string, unknown>, keys: readonly string[]): unknown {
  const present = keys.find((key) => !isEmptyText(p[key]));
  return p[present ?? keys[keys.length - 1] ?? ''];
}

function isEmptyText(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

/** Whole percentage 0–100 of the filled items of the switched-on modules; reads only the profile's own keys. */
export function profileCompleteness(profile: ResumeProfile | unknown): number {
  const p = isRecord(profile) ? profile : {};
  const switches = isRecord(p.module_settings) ? p.module_settings : {};
  let total = 0;
  let filled = 0;
  for (const { key, items } of COMPLETENESS_MODULES) {
    if (switches[key] === false) continue;
    for (const keys of items) {
      total += 1;
      if (isFilled(itemValue(p, keys))) filled += 1;
    }
  }
  return total === 0 ? 0 : Math.round((filled * 100) / total);
}
