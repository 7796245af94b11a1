// The device check: the microphone must deliver sound, the speaker gets a test tone and, for
// video, the camera must deliver a picture. Rejects with an Error carrying the failure text.
import type { InterviewMode } from '../run/interview';
import {
  heardSound,
  LEVEL_INTERVAL_MS,
  LEVEL_READS,
  LEVEL_WINDOW,
  NO_CAMERA,
  peakOf,
  SILENT_MICROPHONE,
  TONE_GAIN,
  TONE_HZ,
  TONE_SECONDS,
} from './deviceRules';
import { openCapture, PICTURE_SETTINGS, runningAudioContext, SOUND_SETTINGS, stopStream } from './mediaCapture';

const pause = (ms: number) => new Promise((resolve) => window.setTimeout(resolve, ms));

async function loudestSample(stream: MediaStream): Promise<number> {
  const context = await runningAudioContext();
  try {
    const analyser = context.createAnalyser();
    analyser.fftSize = LEVEL_WINDOW;
    context.createMediaStreamSource(stream).connect(analyser);

    const tone = context.createOscillator();
    const toneGain = context.createGain();
    tone.type = 'sine';
    tone.frequency.value = TONE_HZ;
    toneGain.gain.value = TONE_GAIN;
    tone.connect(toneGain).connect(context.destination);
    tone.start();
    tone.stop(context.currentTime + TONE_SECONDS);

    const window = new Float32Array(LEVEL_WINDOW);
    let peak = 0;
    for (let read = 0; read < LEVEL_READS; read++) {
      analyser.getFloatTimeDomainData(window);
      peak = peakOf(window, peak);
      await pause(LEVEL_INTERVAL_MS);
    }
    return peak;
  } finally {
    await context.close().catch(() => undefined);
  }
}

/** The kept camera stream for video; null for voice, whose capture is closed again. */
export async function runDeviceCheck(mode: InterviewMode): Promise<MediaStream | null> {
  const video = mode === 'video';
  const stream = await openCapture({ audio: SOUND_SETTINGS, video: video ? PICTURE_SETTINGS : false });
  try {
    if (!heardSound(await loudestSample(stream))) throw new Error(SILENT_MICROPHONE);
    if (video && stream.getVideoTracks().length === 0) throw new Error(NO_CAMERA);
  } catch (failure) {
    stopStream(stream);
    throw failure;
  }
  if (video) return stream;
  stopStream(stream);
  return null;
}
