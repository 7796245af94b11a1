import { describe, expect, it } from 'vitest';
import {
  avatarCharacter,
  canSaveProfile,
  canSendFeedback,
  displayName,
  formFromUser,
  mobileLine,
  readAgreement,
  saveBody,
} from './profileRules';

describe('profile rules', () => {
  it('shows a user without a stored record as the default one', () => {
    expect([displayName(null), avatarCharacter(null), mobileLine(null)]).toEqual(['Lumora用户', 'L', '手机号已绑定']);
    expect(formFromUser(null)).toEqual({ nickname: '', gender: '0', email: '', province: '', city: '' });
    expect(avatarCharacter({ nickname: '𠮷田' })).toBe('𠮷');
  });

  it('fills the form from the stored record and sends gender as a number', () => {
    const form = formFromUser({
      nickname: '小林',
      gender: 2,
      email: null as unknown as string,
      city: '杭州',
      mobile: '13800000000',
    });
    expect(form).toEqual({ nickname: '小林', gender: '2', email: '', province: '', city: '杭州' });
    expect(saveBody(form)).toEqual({ nickname: '小林', gender: 2, email: '', province: '', city: '杭州' });
  });

  it.each([
    ['小林', false, true],
    ['   ', false, false],
    ['小林', true, false],
  ])('nickname %j while saving=%s may be saved: %s', (nickname, saving, allowed) => {
    expect(canSaveProfile({ ...formFromUser(null), nickname }, saving)).toBe(allowed);
  });

  it.each([
    ['  四个字符  ', false],
    ['五个字符啊', true],
    [' 12345 ', true],
    ['1234', false],
  ])('feedback %j may be sent: %s', (text, allowed) => {
    expect(canSendFeedback(text)).toBe(allowed);
  });

  it.each([
    [{ title: '隐私政策', content: '第一条\n第二条' }, '隐私政策', '第一条\n第二条'],
    [{ title: '', content: '' }, '协议内容', '暂无内容'],
    [null, '协议内容', '暂无内容'],
  ])('agreement %j reads as %s / %s', (payload, title, content) => {
    expect(readAgreement(payload)).toEqual({ title, content });
  });
});
