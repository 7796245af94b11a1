import { describe, expect, it } from 'vitest';
import { canRequestCode, canSignIn, codeButtonText, digitsOnly } from './signInRules';

describe('sign-in input rules', () => {
  it.each([
    ['dashes and spaces are removed', '138-0013 8000', 11, '13800138000'],
    ['cut to the first 11 digits', '+86 138 0013 8000 9', 11, '86138001380'],
    ['letters and full-width digits are not decimal ASCII', 'a1２b3', 6, '13'],
    ['code cut to 6', '1234567', 6, '123456'],
  ])('%s', (_case, text, max, expected) => {
    expect(digitsOnly(text, max)).toBe(expected);
  });

  it.each([
    ['13800138000', 0, true],
    ['1380013800', 0, false],
    ['13800138000', 12, false],
  ])('code button for %s with %i s left: %s', (phone, countdown, enabled) => {
    expect(canRequestCode(phone, countdown)).toBe(enabled);
  });

  it('counts down in the button text', () => {
    expect(codeButtonText(0)).toBe('获取验证码');
    expect(codeButtonText(59)).toBe('59 秒后重试');
  });

  it.each([
    ['13800138000', '123456', false, true],
    ['13800138000', '12345', false, false],
    ['1380013800', '123456', false, false],
    ['13800138000', '123456', true, false],
  ])('sign-in button for %s / %s busy %s: %s', (phone, code, busy, enabled) => {
    expect(canSignIn(phone, code, busy)).toBe(enabled);
  });
});
