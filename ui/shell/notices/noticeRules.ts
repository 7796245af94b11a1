import { shortDateTime } from '../../../core/display';
import { textOnly } from '../../../core/contract/payload';
import type { Notice } from './notice';

/** The publishing time, or the creation time for a notice never published on a date. */
export function noticeDate(notice: Notice): string {
  const published = textOnly(notice.publish_at);
  return shortDateTime(published !== '' ? published : textOnly(notice.create_datetime));
}

export function unreadCount(notices: readonly Notice[]): number {
  return notices.filter((notice) => notice.is_read === false).length;
}

export const noticeTitle = (notice: Notice) => textOnly(notice.title);
export const noticeContent = (notice: Notice) => textOnly(notice.content);
export const noticeType = (notice: Notice) => textOnly(notice.notice_type);

/** The bell's name says what its red dot shows, for those who cannot see the dot. */
export function noticeButtonName(dotShown: boolean, unread: number): string {
  return dotShown && unread > 0 ? `通知中心，${unread} 条未读` : '通知中心';
}
