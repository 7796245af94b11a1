// The one way to the camera and microphone, for the device check and for push-to-talk.

export const NO_CAPTURE_FACILITY = '当前桌面运行环境未提供媒体设备接口，请使用最新开发构建并在系统设置中允许权限';

export const SOUND_SETTINGS: MediaTrackConstraints = {
  echoCancellation: true,
  noiseSuppression: true,
  autoGainControl: true,
};

export const PICTURE_SETTINGS: MediaTrackConstraints = {
  width: { ideal: 1280 },
  height: { ideal: 720 },
  facingMode: 'user',
};

type LegacyGetUserMedia = (
  constraints: MediaStreamConstraints,
  success: (stream: MediaStream) => void,
  failure: (error: unknown) => void,
) => void;

/** Opens the capture; rejects with the platform's error, or with the no-facility text. */
export function openCapture(constraints: MediaStreamConstraints): Promise<MediaStream> {
  const modern = navigator.mediaDevices?.getUserMedia?.bind(navigator.mediaDevices);
  if (modern) return modern(constraints);
  const legacyNavigator = navigator as unknown as {
    getUserMedia?: LegacyGetUserMedia;
    webkitGetUserMedia?: LegacyGetUserMedia;
  };
  const legacy = legacyNavigator.getUserMedia ?? legacyNavigator.webkitGetUserMedia;
  if (!legacy) return Promise.reject(new Error(NO_CAPTURE_FACILITY));
  return new Promise((resolve, reject) => legacy.call(navigator, constraints, resolve, reject));
}

export function stopStream(stream: MediaStream | null | undefined): void {
  stream?.getTracks().forEach((track) => track.stop());
}

/** A fresh audio context that runs; the capture paths never play through a suspended one. */
export async function runningAudioContext(): Promise<AudioContext> {
  const Context =
    window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  if (!Context) throw new Error(NO_CAPTURE_FACILITY);
  const context = new Context();
  if (context.state !== 'running') await context.resume();
  return context;
}
