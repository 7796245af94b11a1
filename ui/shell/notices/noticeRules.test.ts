import { describe, expect, it } from 'vitest';
import { noticeButtonName, noticeDate, unreadCount } from './noticeRules';

describe('notice rules', () => {
  it.each([
    [{ publish_at: '2026-03-07 09:05:00', create_datetime: '2026-01-01 08:00:00' }, '03/07 09:05'],
    [{ publish_at: '', create_datetime: '2026-01-01 08:00:00' }, '01/01 08:00'],
    [{ publish_at: null, create_datetime: '2026-01-01 08:00:00' }, '01/01 08:00'],
    [{ publish_at: null, create_datetime: null }, ''],
  ])('%j is dated %j', (dates, text) => {
    expect(noticeDate({ id: 1, ...dates })).toBe(text);
  });

  it('counts only notices explicitly unread', () => {
    expect(
      unreadCount([{ id: 1, is_read: false }, { id: 2, is_read: true }, { id: 3 }, { id: 4, is_read: false }]),
    ).toBe(2);
  });

  it.each([
    [true, 3, '通知中心，3 条未读'],
    [false, 3, '通知中心'],
    [true, 0, '通知中心'],
  ])('the bell with its dot %s and %i unread is named %j', (dot, unread, name) => {
    expect(noticeButtonName(dot, unread)).toBe(name);
  });
});
