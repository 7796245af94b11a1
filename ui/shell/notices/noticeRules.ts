import { shortDateTime } from '../../../core/display';
import type { Notice } from './notice';

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The publishing time, or the creation time for a notice never published on a date. */
export function noticeDate(notice: Notice): string {
  const published = text(notice.publish_at);
  return shortDateTime(published !== '' ? published : text(notice.create_datetime));
}

export function unreadCount(notices: readonly Notice[]): number {
  return notices.filter((notice) => notice.is_read === false).length;
}

export const noticeTitle = (notice: Notice) => text(notice.title);
export const noticeContent = (notice: Notice) => text(notice.content);
export const noticeType = (notice: Notice) => text(notice.notice_type);

/** The bell's name says what its red dot shows, for those who cannot see the dot. */
export function noticeButtonName(dotShown: boolean, unread: number): string {
  return dotShown && unread > 0 ? `通知中心，${unread} 条未读` : '通知中心';
}
