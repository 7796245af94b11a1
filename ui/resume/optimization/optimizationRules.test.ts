import { describe, expect, it } from 'vitest';
import { checkRequest, initialRequest, type OptimizationRequest } from './optimizationRules';

describe('manual optimization request', () => {
  const valid: OptimizationRequest = {
    ...initialRequest('13800001111'),
    contact_wechat: 'lina_wx',
    requirement: '投数据分析岗',
  };

  it.each<[string, Partial<OptimizationRequest>, string | null]>([
    ['a valid request passes', {}, null],
    ['country code, spaces and hyphens with 11 digits or more pass', { contact_mobile: '+86 138-0000-1111' }, null],
    ['10 digits fail', { contact_mobile: '138-0000-111' }, '请填写正确的联系手机号'],
    ['a WeChat of spaces fails even with a valid phone', { contact_wechat: '   ' }, '请填写联系微信'],
    ['a blank requirement fails', { requirement: '\n\u3000 ' }, '请填写优化需求'],
    [
      'all three wrong: only the phone message',
      { contact_mobile: '', contact_wechat: '', requirement: '' },
      '请填写正确的联系手机号',
    ],
  ])('%s', (_case, changes, expected) => {
    expect(checkRequest({ ...valid, ...changes })).toBe(expected);
  });

  it.each<[unknown, string]>([
    ['13800001111', '13800001111'],
    [13800001111, '13800001111'],
    [undefined, ''],
    [null, ''],
  ])('starts with full, 1-3年 and the signed-in mobile %s', (mobile, expected) => {
    expect(initialRequest(mobile)).toEqual({
      service_type: 'full',
      work_experience: '1-3年',
      contact_mobile: expected,
      contact_wechat: '',
      requirement: '',
    });
  });
});
