import { describe, expect, it } from 'vitest';
import {
  CAPTURE_UNSUPPORTED,
  DEVICE_BUSY,
  DEVICE_FAILED,
  deviceButtonText,
  failureMessage,
  heardSound,
  NO_CAMERA_OR_MICROPHONE,
  NO_MICROPHONE,
  peakOf,
  PERMISSION_REFUSED,
} from './deviceRules';

describe('device check rules', () => {
  it.each([
    [new DOMException('Permission denied', 'NotAllowedError'), PERMISSION_REFUSED],
    [{ name: 'NotAllowedError', message: 'The request is not allowed' }, PERMISSION_REFUSED],
    [new Error('Permission denied by system'), PERMISSION_REFUSED],
    [new DOMException('Requested device not found', 'NotFoundError'), NO_MICROPHONE],
    // WebKit without any capture device.
    [{ name: 'OverconstrainedError', message: 'Invalid constraint' }, NO_MICROPHONE],
    [new DOMException('Could not start audio source', 'NotReadableError'), DEVICE_BUSY],
    [
      new TypeError("undefined is not an object (evaluating 'navigator.mediaDevices.getUserMedia')"),
      CAPTURE_UNSUPPORTED,
    ],
    [new Error('没有检测到可用摄像头'), '没有检测到可用摄像头'],
    ['plain text', DEVICE_FAILED],
  ])('failure %o is reported as "%s"', (error, text) => {
    expect(failureMessage(error)).toBe(text);
  });

  it('names the camera too when the video check finds no device', () => {
    expect(failureMessage(new DOMException('Requested device not found', 'NotFoundError'), 'video')).toBe(
      NO_CAMERA_OR_MICROPHONE,
    );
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
