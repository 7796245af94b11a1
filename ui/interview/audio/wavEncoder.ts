// Voice answers travel as 16 kHz, 16-bit, mono PCM WAV in Base64. Pure functions, so the exact
// byte layout can be checked without a microphone.

export const WAV_RATE = 16000;
const HEADER_BYTES = 44;
export const BASE64_SLICE = 32768;

/** Linear interpolation from the capture rate to 16 kHz; at least one output sample. */
export function resampleTo16k(blocks: readonly Float32Array[], captureRate: number): Float32Array {
  const n = blocks.reduce((sum, block) => sum + block.length, 0);
  const x = new Float32Array(n);
  let offset = 0;
  for (const block of blocks) {
    x.set(block, offset);
    offset += block.length;
  }
  const g = captureRate / WAV_RATE;
  const m = Math.max(1, Math.floor(n / g));
  const out = new Float32Array(m);
  for (let q = 0; q < m; q++) {
    const p = q * g;
    const i = Math.floor(p);
    const f = p - i;
    const a = i >= 0 && i < n ? x[i]! : 0;
    const j = Math.min(i + 1, n - 1);
    const b = j >= 0 && j < n ? x[j]! : a;
    out[q] = a + (b - a) * f;
  }
  return out;
}

/** Clamped to ±1, scaled by 32767 and cut toward zero, so −1.0 is −32767, never −32768; NaN is 0. */
export function toPcm16(sample: number): number {
  if (Number.isNaN(sample)) return 0;
  const clamped = Math.max(-1, Math.min(1, sample));
  return Math.trunc(clamped * 32767);
}

/** The whole WAV file: the 44-byte header, then the samples as little-endian 16-bit values. */
export function encodeWav(blocks: readonly Float32Array[], captureRate: number): Uint8Array {
  const samples = resampleTo16k(blocks, captureRate);
  const dataBytes = samples.length * 2;
  const bytes = new Uint8Array(HEADER_BYTES + dataBytes);
  const view = new DataView(bytes.buffer);
  const ascii = (at: number, text: string) => {
    for (let k = 0; k < text.length; k++) bytes[at + k] = text.charCodeAt(k);
  };
  ascii(0, 'RIFF');
  view.setUint32(4, 36 + dataBytes, true);
  ascii(8, 'WAVE');
  ascii(12, 'fmt ');
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, WAV_RATE, true);
  view.setUint32(28, WAV_RATE * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  ascii(36, 'data');
  view.setUint32(40, dataBytes, true);
  let at = HEADER_BYTES;
  for (let q = 0; q < samples.length; q++, at += 2) {
    // Bytes written by hand: little-endian whatever the platform, without a call per sample.
    const pcm = toPcm16(samples[q]!);
    bytes[at] = pcm & 0xff;
    bytes[at + 1] = (pcm >> 8) & 0xff;
  }
  return bytes;
}

type NativeBase64 = Uint8Array & { toBase64?: () => string };

/**
 * Standard Base64 of the bytes. Where the engine encodes natively, that is used (same text,
 * several times faster); otherwise the bytes become a binary text in slices
 * (String.fromCharCode takes its arguments on the stack, so a whole file at once would
 * overflow it), encoded in one piece.
 */
export function bytesToBase64(bytes: Uint8Array, slice = BASE64_SLICE, native = true): string {
  const encode = (bytes as NativeBase64).toBase64;
  if (native && typeof encode === 'function') return encode.call(bytes);
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += slice) parts.push(String.fromCharCode(...bytes.subarray(at, at + slice)));
  return btoa(parts.join(''));
}

/** What push-to-talk posts: the captured blocks as a Base64 WAV file. */
export function wavBase64(blocks: readonly Float32Array[], captureRate: number): string {
  return bytesToBase64(encodeWav(blocks, captureRate));
}
