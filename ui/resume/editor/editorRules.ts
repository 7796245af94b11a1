import type { ModuleKey } from './profileModel';

// The editor's rules that do not need the screen.

export const INITIAL_STATUS = '所有内容实时保存';
export const AUTOSAVE_DELAY_MS = 800;

export type SaveKind = 'auto' | 'manual';

export const savingStatus = (kind: SaveKind): string => (kind === 'auto' ? '正在保存…' : '正在手动保存…');

/** "已自动保存 14:05" / "手动保存成功 14:05", on the 24-hour clock. */
export function savedStatus(kind: SaveKind, at: Date): string {
  const time = at.toLocaleTimeString('zh-CN', { hour: '2-digit', minute: '2-digit', hour12: false });
  return `${kind === 'auto' ? '已自动保存' : '手动保存成功'} ${time}`;
}

export const SAVE_FAILED_STATUS = '保存失败';
export const FILL_DONE_STATUS = 'AI 填充完成，正在自动保存…';

/** Swaps the module with its neighbour; at either end the order stays. */
export function moveModule(order: readonly ModuleKey[], key: ModuleKey, step: -1 | 1): ModuleKey[] {
  const next = [...order];
  const from = next.indexOf(key);
  const to = from + step;
  if (from < 0 || to < 0 || to >= next.length) return next;
  [next[from], next[to]] = [next[to]!, next[from]!];
  return next;
}

/** Appends the trimmed input unless it is empty or already a tag; the input is cleared either way. */
export function addTag(tags: readonly string[], input: string): string[] {
  const tag = input.trim();
  return tag === '' || tags.includes(tag) ? [...tags] : [...tags, tag];
}

/** Removes every tag equal to the given one. */
export const removeTag = (tags: readonly string[], tag: string): string[] => tags.filter((t) => t !== tag);

/** Line count plus two, at least four. */
export const textBoxRows = (text: string): number => Math.max(4, text.split('\n').length + 2);

export const entryDeletePrompt = (n: number, title: string): string => `确定删除第 ${n} 条${title}吗？删除后无法恢复。`;
export const tagDeletePrompt = (tag: string): string => `确定删除“${tag}”吗？删除后无法恢复。`;
export const CUSTOM_FIELD_DELETE_PROMPT = '确定删除这个自定义字段吗？删除后无法恢复。';

/** A full YYYY-MM-DD date for the date control; anything else shows no date (and stays stored). */
export const dateControlValue = (value: string): string => (/^\d{4}-\d{2}-\d{2}$/.test(value) ? value : '');

const OPEN_END_WORDS = ['至今', '现在', '目前', '今', 'present', 'now'];

/**
 * What a control that shows nothing says about the value it keeps: "已识别：2014-09" for a date
 * the control cannot show, the word itself for an open end ("至今"), nothing when the control
 * shows the value or there is none. Without it a filled value would look lost.
 */
export function keptValueNote(value: string, shown: string): string {
  const kept = value.trim();
  if (kept === '' || shown !== '') return '';
  return OPEN_END_WORDS.includes(kept.toLowerCase()) ? kept : `已识别：${kept}`;
}

/** The option for a choice control; a stored value outside the options shows the empty choice. */
export const choiceValue = (value: string, options: readonly string[]): string =>
  options.includes(value) ? value : '';
