// The interviewer's synthesized speech. Playback never fails a turn: whatever goes wrong, the
// returned promise settles, at worst silently.
import { persistentStore, StoreKeys, type TextStore } from '../../../core/store/stores';

export const SPEECH_GAIN = 1.75;
export const DEFAULT_SPEECH_MIME = 'audio/mpeg';
// Playback that never reports its end (a suspended output, a stalled decoder) would keep the
// turn busy for good; past its length plus this margin the turn goes on.
const END_MARGIN_MS = 2000;
const PLAIN_PLAYER_LIMIT_MS = 120_000;

/** Empty audio or the preference stored as exactly "false" means no sound. */
export function shouldPlaySpeech(audioBase64: string | null | undefined, autoVoice: string | null): boolean {
  return (audioBase64 ?? '') !== '' && autoVoice !== 'false';
}

export function speechMime(mime: string | null | undefined): string {
  return mime === undefined || mime === null || mime === '' ? DEFAULT_SPEECH_MIME : mime;
}

function base64ToBytes(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let k = 0; k < binary.length; k++) bytes[k] = binary.charCodeAt(k);
  return bytes;
}

/** The two ways to play; each resolves true once played to the end, false if it could not play. */
export interface SpeechOutputs {
  /** Decoded and played through a gain stage; false when decoding or starting fails. */
  webAudio(bytes: Uint8Array, gain: number): Promise<boolean>;
  /** The plain media player at volume 1.0; resolves when it ends, errs or refuses to start. */
  plainPlayer(bytes: Uint8Array, mime: string): Promise<void>;
}

export async function playSpeech(
  audioBase64: string | null | undefined,
  mime: string | null | undefined,
  outputs: SpeechOutputs = browserOutputs,
  store: TextStore = persistentStore,
): Promise<void> {
  if (!shouldPlaySpeech(audioBase64, store.read(StoreKeys.autoVoice))) return;
  let bytes: Uint8Array;
  try {
    bytes = base64ToBytes(audioBase64!);
  } catch {
    return; // Not Base64: neither player has anything to play.
  }
  try {
    if (await outputs.webAudio(bytes, SPEECH_GAIN)) return;
  } catch {
    // Falls through to the plain player.
  }
  try {
    await outputs.plainPlayer(bytes, speechMime(mime));
  } catch {
    // Nothing left to try: the turn completes silently.
  }
}

const bufferOf = (bytes: Uint8Array): ArrayBuffer => bytes.slice().buffer as ArrayBuffer;

async function playThroughWebAudio(bytes: Uint8Array, gain: number): Promise<boolean> {
  const Context =
    window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  if (!Context) return false;
  let context: AudioContext;
  try {
    context = new Context();
  } catch {
    return false;
  }
  const close = () => void context.close().catch(() => undefined);
  try {
    const buffer = await context.decodeAudioData(bufferOf(bytes));
    const source = context.createBufferSource();
    const stage = context.createGain();
    stage.gain.value = gain;
    source.buffer = buffer;
    source.connect(stage).connect(context.destination);
    const ended = new Promise<void>((resolve) => {
      source.onended = () => resolve();
      window.setTimeout(resolve, buffer.duration * 1000 + END_MARGIN_MS);
    });
    source.start();
    void context.resume().catch(() => undefined);
    await ended;
    close();
    return true;
  } catch {
    close();
    return false;
  }
}

function playThroughPlainPlayer(bytes: Uint8Array, mime: string): Promise<void> {
  return new Promise((resolve) => {
    const url = URL.createObjectURL(new Blob([bufferOf(bytes)], { type: mime }));
    const audio = new Audio(url);
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      window.clearTimeout(limit);
      URL.revokeObjectURL(url);
      resolve();
    };
    const limit = window.setTimeout(finish, PLAIN_PLAYER_LIMIT_MS);
    audio.volume = 1.0;
    audio.onended = finish;
    audio.onerror = finish;
    audio.play().catch(finish);
  });
}

const browserOutputs: SpeechOutputs = { webAudio: playThroughWebAudio, plainPlayer: playThroughPlainPlayer };
