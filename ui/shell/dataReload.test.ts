import { describe, expect, it } from 'vitest';
import { accountKey } from './dataReload';

describe('owner of the shell lists', () => {
  it.each([
    [{ id: 7, mobile: '13700000001' }, '7'],
    [{ id: 'u-1' }, 'u-1'],
    [{ user_id: 9 }, '9'],
    [{ mobile: '13700000002' }, '13700000002'],
    [{ id: '', mobile: '13700000003' }, '13700000003'],
    [{ nickname: '小明' }, ''],
    [null, ''],
  ])('%j belongs to %j', (user, key) => {
    expect(accountKey(user)).toBe(key);
  });
});
