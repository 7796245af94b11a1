// Push-to-talk capture: the microphone in 4096-sample mono blocks at the device's rate. Each
// recording opens and closes its own stream and audio context.
import { openCapture, runningAudioContext, SOUND_SETTINGS, stopStream } from '../device/mediaCapture';

export const BLOCK_LENGTH = 4096;

export interface Capture {
  blocks: Float32Array[];
  rate: number;
}

export interface Recording {
  /** Closes everything and hands over the whole blocks captured so far. */
  stop(): Capture;
}

export async function startRecording(): Promise<Recording> {
  const stream = await openCapture({ audio: SOUND_SETTINGS, video: false });
  let context: AudioContext;
  try {
    context = await runningAudioContext();
  } catch (failure) {
    stopStream(stream);
    throw failure;
  }
  const blocks: Float32Array[] = [];
  const rate = context.sampleRate;
  const source = context.createMediaStreamSource(stream);
  // One input channel: the audio system mixes a stereo microphone down to it.
  const processor = context.createScriptProcessor(BLOCK_LENGTH, 1, 1);
  const silence = context.createGain();
  silence.gain.value = 0;
  processor.onaudioprocess = (event) => blocks.push(new Float32Array(event.inputBuffer.getChannelData(0)));
  source.connect(processor);
  processor.connect(silence).connect(context.destination);
  let stopped = false;
  return {
    stop() {
      if (!stopped) {
        stopped = true;
        processor.onaudioprocess = null;
        source.disconnect();
        processor.disconnect();
        stopStream(stream);
        void context.close().catch(() => undefined);
      }
      return { blocks: blocks.splice(0), rate };
    },
  };
}
