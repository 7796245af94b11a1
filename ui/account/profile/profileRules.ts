import type { UserRecord } from '../../../core/auth/session';
import { StoreKeys, type PreferenceKey } from '../../../core/store/stores';
import { hasMembers, scalarText } from '../../../core/contract/payload';

/** The profile form: every field held as text, gender as "0", "1" or "2". */
export interface ProfileForm {
  nickname: string;
  gender: string;
  email: string;
  province: string;
  city: string;
}

export const GENDER_OPTIONS: readonly { value: string; label: string }[] = [
  { value: '0', label: '保密' },
  { value: '1', label: '男' },
  { value: '2', label: '女' },
];

export function formFromUser(user: UserRecord | null): ProfileForm {
  const u = user ?? {};
  const gender = scalarText(u.gender);
  return {
    nickname: scalarText(u.nickname),
    gender: gender === '' ? '0' : gender,
    email: scalarText(u.email),
    province: scalarText(u.province),
    city: scalarText(u.city),
  };
}

/** What update_wxuser_info/ receives: texts as typed, gender as a number. */
export function saveBody(form: ProfileForm): {
  nickname: string;
  gender: number;
  email: string;
  province: string;
  city: string;
} {
  const gender = Number(form.gender);
  return {
    nickname: form.nickname,
    gender: Number.isFinite(gender) ? gender : 0,
    email: form.email,
    province: form.province,
    city: form.city,
  };
}

export const canSaveProfile = (form: ProfileForm, saving: boolean) => !saving && form.nickname.trim() !== '';

export function displayName(user: UserRecord | null): string {
  return scalarText(user?.nickname) || 'Lumora用户';
}

/** The first character of the display name, a whole character even outside the basic plane. */
export function avatarCharacter(user: UserRecord | null): string {
  return Array.from(displayName(user))[0] ?? '';
}

export function mobileLine(user: UserRecord | null): string {
  return scalarText(user?.mobile) || '手机号已绑定';
}

/** At least five characters (UTF-16 units) once trimmed. */
export const canSendFeedback = (text: string) => text.trim().length >= 5;

export interface PreferenceRow {
  key: PreferenceKey;
  title: string;
  line: string;
}

export const PREFERENCES: readonly PreferenceRow[] = [
  { key: StoreKeys.notifications, title: '接收应用内通知', line: '显示管理员发布的通知和未读提醒' },
  { key: StoreKeys.haptics, title: '操作振动反馈', line: '在支持振动的设备上提供操作反馈' },
  { key: StoreKeys.autoVoice, title: '自动播放面试官语音', line: 'AI 回复完成后自动播放后台生成的 TTS' },
];

export interface Agreement {
  title: string;
  content: string;
}

export function readAgreement(payload: unknown): Agreement {
  const raw = hasMembers(payload) ? payload : {};
  return { title: scalarText(raw.title) || '协议内容', content: scalarText(raw.content) || '暂无内容' };
}

export type AgreementKind = 'privacy' | 'terms';

export const ACCOUNT_REMOVAL_QUESTION = '注销后账号及相关数据将被删除，确定继续吗？';
export const FEEDBACK_SENT = '反馈已提交，管理员回复将通过通知送达';
