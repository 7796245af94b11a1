import type { IconName } from '../../core/display/icons';

/** Every page the shell can show. */
export type PageKey =
  | 'home'
  | 'jobs'
  | 'resume'
  | 'match'
  | 'questions'
  | 'interview'
  | 'records'
  | 'usage'
  | 'smartAnswer'
  | 'resumeEditor'
  | 'profile';

export interface NavEntry {
  key: PageKey;
  label: string;
  icon: IconName;
}

/** Sidebar entries, in the order they are shown. */
export const NAV_ENTRIES: readonly NavEntry[] = [
  { key: 'home', label: '首页', icon: 'house' },
  { key: 'jobs', label: '岗位管理', icon: 'briefcase' },
  { key: 'resume', label: '我的简历', icon: 'document' },
  { key: 'match', label: '岗位匹配', icon: 'barChart' },
  { key: 'questions', label: 'AI 面试题', icon: 'bookCheck' },
  { key: 'interview', label: '模拟面试', icon: 'microphone' },
  { key: 'records', label: '面试记录', icon: 'speechLines' },
  { key: 'usage', label: '用量统计', icon: 'gauge' },
];

const KNOWN: ReadonlySet<string> = new Set<PageKey>([
  ...NAV_ENTRIES.map((entry) => entry.key),
  'smartAnswer',
  'resumeEditor',
  'profile',
]);

/** Any key outside the page table shows the profile page. */
export function resolvePage(key: string): PageKey {
  return KNOWN.has(key) ? (key as PageKey) : 'profile';
}

/** The top bar title: the navigation label, or nothing for pages without an entry. */
export function pageTitle(key: string): string {
  return NAV_ENTRIES.find((entry) => entry.key === key)?.label ?? '';
}
