// The device check's rules and texts.
import type { InterviewMode } from '../run/interview';

export const LEVEL_WINDOW = 1024;
export const LEVEL_READS = 30;
export const LEVEL_INTERVAL_MS = 100;
export const PASS_PEAK = 0.003;
export const TONE_HZ = 660;
export const TONE_GAIN = 0.55;
export const TONE_SECONDS = 0.4;

export const SILENT_MICROPHONE = '没有检测到麦克风声音，请在检测期间持续说话后重试';
export const NO_CAMERA = '没有检测到可用摄像头';
export const PERMISSION_REFUSED =
  '摄像头或麦克风权限被拒绝，请在系统设置 > 隐私与安全性中允许Lumora访问后，再点击重新申请权限。';

export function deviceHint(mode: InterviewMode): string {
  return mode === 'video'
    ? '检测摄像头、麦克风与扬声器；检测期间请持续说一句话。'
    : '检测麦克风与扬声器；检测期间请持续说一句话。';
}

export function deviceButtonText(mode: InterviewMode, passed: boolean, busy: boolean): string {
  if (passed) return '✓  设备检测通过';
  if (busy) return '正在检测…';
  return mode === 'video' ? '检测摄像头与声音' : '检测麦克风与扬声器';
}

/** Largest absolute sample value; the microphone passes at PASS_PEAK and above. */
export function peakOf(samples: ArrayLike<number>, peak = 0): number {
  for (let k = 0; k < samples.length; k++) peak = Math.max(peak, Math.abs(samples[k]!));
  return peak;
}

export const heardSound = (peak: number): boolean => peak >= PASS_PEAK;

export const NO_MICROPHONE = '未检测到麦克风，请连接麦克风后重试';
export const NO_CAMERA_OR_MICROPHONE = '未检测到摄像头或麦克风，请连接设备后重试';
export const DEVICE_BUSY = '摄像头或麦克风正被其他程序占用，请关闭占用的程序后重试';
export const CAPTURE_UNSUPPORTED = '当前环境不支持使用摄像头或麦克风';
export const DEVICE_FAILED = '无法打开摄像头或麦克风，请检查设备连接后重试';

const HAS_CHINESE = /[\u4e00-\u9fff]/;

/**
 * The user reads Chinese: platform errors become one of our texts by their name. Without any
 * device WebKit reports a constraint error ("Invalid constraint"), so that counts as no device.
 * A refused permission is named in one of two ways. Our own failures (already Chinese) pass as
 * they are.
 */
export function failureMessage(error: unknown, mode: InterviewMode = 'voice'): string {
  const name =
    typeof error === 'object' && error !== null && 'name' in error ? String((error as { name: unknown }).name) : '';
  const message =
    error instanceof Error || (typeof error === 'object' && error !== null && 'message' in error)
      ? String((error as { message: unknown }).message)
      : String(error);
  if (message.includes('denied') || name.includes('NotAllowed') || name === 'SecurityError') return PERMISSION_REFUSED;
  if (['NotFoundError', 'DevicesNotFoundError', 'OverconstrainedError', 'ConstraintNotSatisfiedError'].includes(name)) {
    return mode === 'video' ? NO_CAMERA_OR_MICROPHONE : NO_MICROPHONE;
  }
  if (['NotReadableError', 'TrackStartError', 'AbortError'].includes(name)) return DEVICE_BUSY;
  if (name === 'TypeError' || name === 'NotSupportedError') return CAPTURE_UNSUPPORTED;
  return HAS_CHINESE.test(message) ? message : DEVICE_FAILED;
}
