import { describe, expect, it } from 'vitest';
import { Buffer } from 'node:buffer';
import { bytesToBase64, encodeWav, resampleTo16k, toPcm16 } from './wavEncoder';

const block = (fill: (k: number) => number, length = 4096) => Float32Array.from({ length }, (_, k) => fill(k));
const header = (bytes: Uint8Array) => {
  const view = new DataView(bytes.buffer);
  const ascii = (at: number) => String.fromCharCode(...bytes.subarray(at, at + 4));
  return {
    riff: ascii(0),
    chunkSize: view.getUint32(4, true),
    wave: ascii(8),
    fmt: ascii(12),
    fmtSize: view.getUint32(16, true),
    format: view.getUint16(20, true),
    channels: view.getUint16(22, true),
    rate: view.getUint32(24, true),
    byteRate: view.getUint32(28, true),
    align: view.getUint16(32, true),
    bits: view.getUint16(34, true),
    data: ascii(36),
    dataSize: view.getUint32(40, true),
  };
};
const samplesOf = (bytes: Uint8Array) => {
  const view = new DataView(bytes.buffer);
  return Array.from({ length: (bytes.length - 44) / 2 }, (_, q) => view.getInt16(44 + q * 2, true));
};

describe('WAV encoding', () => {
  it.each([
    // rate, output samples of one 4096-sample block, file bytes
    [48000, 1365, 2774],
    [44100, 1486, 3016],
    [16000, 4096, 8236],
    [8000, 8192, 16428],
  ])('one block at %i Hz gives %i samples in a %i-byte 16 kHz mono file', (rate, samples, fileBytes) => {
    const bytes = encodeWav([block((k) => Math.sin(k / 10) * 0.5)], rate);
    expect(bytes.length).toBe(fileBytes);
    expect(header(bytes)).toEqual({
      riff: 'RIFF',
      chunkSize: 36 + 2 * samples,
      wave: 'WAVE',
      fmt: 'fmt ',
      fmtSize: 16,
      format: 1,
      channels: 1,
      rate: 16000,
      byteRate: 32000,
      align: 2,
      bits: 16,
      data: 'data',
      dataSize: 2 * samples,
    });
  });

  it.each([
    [1.5, 32767],
    [1.0, 32767],
    [-1.0, -32767],
    [-3, -32767],
    [0.5, 16383],
    [-0.5, -16383],
    [0, 0],
    [Number.NaN, 0],
  ])('sample %d is written as %i', (sample, pcm) => {
    expect(toPcm16(sample)).toBe(pcm);
    expect(samplesOf(encodeWav([new Float32Array([sample])], 16000))).toEqual([pcm]);
  });

  it('copies samples at 16 kHz and interpolates linearly elsewhere, across block borders', () => {
    const a = block((k) => k / 8192, 4);
    const b = block((k) => (k + 4) / 8192, 4);
    expect(Array.from(resampleTo16k([a, b], 16000))).toEqual(Array.from(new Float32Array([...a, ...b])));
    // 8 kHz doubles: every second sample lies halfway, the last one holds the final value.
    const stretched = Array.from(resampleTo16k([new Float32Array([0, 0.5]), new Float32Array([1])], 8000));
    expect(stretched).toEqual([0, 0.25, 0.5, 0.75, 1, 1]);
    // 48 kHz keeps every third sample.
    expect(Array.from(resampleTo16k([new Float32Array([0.1, 9, 9, 0.2, 9, 9])], 48000))).toEqual([
      Math.fround(0.1),
      Math.fround(0.2),
    ]);
  });

  it('keeps one sample for an input shorter than one output step', () => {
    expect(encodeWav([new Float32Array([0.25])], 48000).length).toBe(46);
  });

  it('Base64 built from slices equals the one-piece standard encoding', () => {
    const bytes = encodeWav([block((k) => Math.sin(k) * 0.9), block((k) => Math.cos(k) * 0.9)], 8000);
    expect(bytes.length).toBeGreaterThan(32768);
    const whole = Buffer.from(bytes).toString('base64');
    for (const slice of [32768, 4096, 1000, 7]) expect(bytesToBase64(bytes, slice, false)).toBe(whole);
    expect(bytesToBase64(bytes)).toBe(whole);
  });
});
