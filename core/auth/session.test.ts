import { beforeEach, describe, expect, it } from 'vitest';
import { authenticated, clear, isTokenValid, save, token, updateUser, user } from './session';
import { StoreKeys, persistentStore } from '../store/stores';

const NOW = 1_700_000_000_000;
const b64url = (text: string) => Buffer.from(text).toString('base64url');
const withPayload = (payload: string) => `eyJhbGciOiJIUzI1NiJ9.${b64url(payload)}.c2ln`;

describe('token validity', () => {
  it.each([
    ['exp exactly 10 s ahead', withPayload(`{"exp":${NOW / 1000 + 10}}`), false],
    ['exp 11 s ahead', withPayload(`{"exp":${NOW / 1000 + 11}}`), true],
    ['exp in the past', withPayload(`{"exp":${NOW / 1000 - 60}}`), false],
    ['exp as text', withPayload(`{"exp":"${NOW / 1000 + 3600}"}`), false],
    ['no exp', withPayload('{"user_id":1}'), false],
    ['payload not JSON', withPayload('exp'), false],
    ['payload a JSON number', withPayload('9999999999'), false],
    ['no dot', 'abcdef', false],
    ['empty second segment', 'abc..def', false],
    ['bad Base64', 'abc.!!!*.def', false],
    ['Base64 of impossible length', 'abc.abcde.def', false],
    ['empty text', '', false],
    // Base64url with "-"/"_" and no padding must decode.
    ['url alphabet, no padding', withPayload(`{"exp":${NOW / 1000 + 3600},"n":"??>>"}`), true],
  ])('%s', (_, text, valid) => expect(isTokenValid(text, NOW)).toBe(valid));
});

describe('stored sign-in state', () => {
  beforeEach(() => clear());

  it.each([
    ['access inside token wins over the top level', { token: { access: 'inner' }, access: 'outer' }, 'inner'],
    ['top-level access when token holds none', { token: { refresh: 'r' }, access: 'outer' }, 'outer'],
    ['empty inner access falls back', { token: { access: '' }, access: 'outer' }, 'outer'],
    ['top-level access as a number', { access: 12345 }, '12345'],
    ['neither', { mobile: '13800000000' }, ''],
  ])('save: %s', (_, answer, stored) => {
    save(answer);
    expect(token()).toBe(stored);
    expect(user()).toEqual(answer);
  });

  it('saving an answer without a token leaves nobody signed in', () => {
    save({ mobile: '1' });
    expect(authenticated()).toBe(false);
  });

  it('updateUser overlays changes, or stores exactly them when nothing is stored', () => {
    updateUser({ nickname: '小王' });
    expect(user()).toEqual({ nickname: '小王' });
    save({ access: 't', mobile: '13800000000', nickname: 'old', city: '上海' });
    updateUser({ nickname: 'new', email: 'a@b.cn' });
    expect(user()).toEqual({ access: 't', mobile: '13800000000', nickname: 'new', city: '上海', email: 'a@b.cn' });
    expect(token()).toBe('t');
  });

  it('a stored record that is not JSON counts as absent', () => {
    persistentStore.write(StoreKeys.user, '{broken');
    expect(user()).toBeNull();
    updateUser({ city: '北京' });
    expect(user()).toEqual({ city: '北京' });
  });

  it('clear removes both keys and may run twice', () => {
    save({ token: { access: 't' } });
    clear();
    clear();
    expect(token()).toBe('');
    expect(user()).toBeNull();
  });
});
