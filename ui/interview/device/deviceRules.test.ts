import { describe, expect, it } from 'vitest';
import { deviceButtonText, failureMessage, heardSound, peakOf, PERMISSION_REFUSED } from './deviceRules';

describe('device check rules', () => {
  it.each([
    [new DOMException('Permission denied', 'NotAllowedError'), PERMISSION_REFUSED],
    [{ name: 'NotAllowedError', message: 'The request is not allowed' }, PERMISSION_REFUSED],
    [new Error('Permission denied by system'), PERMISSION_REFUSED],
    [new DOMException('Requested device not found', 'NotFoundError'), 'Requested device not found'],
    [new Error('没有检测到可用摄像头'), '没有检测到可用摄像头'],
    ['plain text', 'plain text'],
  ])('failure %o is reported as "%s"', (error, text) => {
    expect(failureMessage(error)).toBe(text);
  });

  it('passes at a peak of exactly 0.003 and not below', () => {
    expect(heardSound(peakOf([0.001, -0.003, 0.002]))).toBe(true);
    expect(heardSound(0.003)).toBe(true);
    expect(heardSound(0.0029)).toBe(false);
    expect(peakOf([0.1, -0.5], 0.2)).toBe(0.5);
  });

  it.each([
    ['video', true, true, '✓  设备检测通过'],
    ['voice', false, true, '正在检测…'],
    ['video', false, false, '检测摄像头与声音'],
    ['voice', false, false, '检测麦克风与扬声器'],
  ] as const)('%s check, passed %s, busy %s reads "%s"', (mode, passed, busy, text) => {
    expect(deviceButtonText(mode, passed, busy)).toBe(text);
  });
});
