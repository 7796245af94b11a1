// WAV encoding plus Base64 of a 10-second capture at 48 kHz (the push-to-talk release path),
// timed inside the desktop host's web view. Target: at most 30 ms.
//   scripts/bench interview-wav
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { transformWithOxc } from 'vite';
import { afterAll, beforeAll, it } from 'vitest';
import { HostSession } from '../../tests/support/host-driver';
import { REPO_ROOT } from '../../tests/support/paths';
import { printBenchResult } from '../support/benchResult';

const TARGET_MS = 30;
const ROUNDS = 40;

let host: HostSession;
beforeAll(async () => {
  host = await HostSession.start();
});
afterAll(async () => {
  await host?.stop();
});

/** The product's encoder as a plain script: the same source, types stripped. */
async function encoderScript(): Promise<string> {
  const file = path.join(REPO_ROOT, 'ui/interview/audio/wavEncoder.ts');
  const { code } = await transformWithOxc(await readFile(file, 'utf8'), file, { lang: 'ts' });
  return code.replace(/^export /gm, '');
}

it('encodes 10 s at 48 kHz inside the web view', async () => {
  const script = `${await encoderScript()}
    const rate = 48000, blocks = [];
    for (let at = 0; at + 4096 <= rate * 10; at += 4096) {
      const block = new Float32Array(4096);
      for (let k = 0; k < 4096; k++) block[k] = 0.4 * Math.sin((at + k) * 2 * Math.PI * 220 / rate) + 0.05 * (Math.random() - 0.5);
      blocks.push(block);
    }
    // Warm-up: the first rounds run before the engine has compiled the loops.
    for (let round = 0; round < 10; round++) wavBase64(blocks, rate);
    const times = [];
    let length = 0;
    for (let round = 0; round < ${ROUNDS}; round++) {
      const t0 = performance.now();
      length = wavBase64(blocks, rate).length;
      times.push(performance.now() - t0);
    }
    const wavTimes = [], textTimes = [];
    for (let round = 0; round < ${ROUNDS}; round++) {
      const t0 = performance.now();
      const bytes = encodeWav(blocks, rate);
      const t1 = performance.now();
      bytesToBase64(bytes);
      textTimes.push(performance.now() - t1);
      wavTimes.push(t1 - t0);
    }
    const median = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
    times.sort((a, b) => a - b);
    return { p50: median(times), max: times[times.length - 1], length, blocks: blocks.length,
             wav: median(wavTimes), text: median(textTimes), native: typeof new Uint8Array(1).toBase64 === 'function' };`;
  const figures = await host.execute<{
    p50: number;
    max: number;
    length: number;
    blocks: number;
    wav: number;
    text: number;
    native: boolean;
  }>(script);
  const verdict = figures.p50 <= TARGET_MS ? 'ok' : 'OVER TARGET';
  console.log(
    `WAV + Base64 in the web view, ${figures.blocks} blocks (${((figures.blocks * 4096) / 48000).toFixed(2)} s at 48 kHz), ` +
      `${figures.length} Base64 characters, ${ROUNDS} rounds: median ${figures.p50.toFixed(2)} ms, worst ${figures.max.toFixed(2)} ms ` +
      `(target <= ${TARGET_MS} ms: ${verdict}); of it WAV ${figures.wav.toFixed(2)} ms, Base64 ${figures.text.toFixed(2)} ms ` +
      `(${figures.native ? 'native' : 'sliced'} Base64)`,
  );
  printBenchResult({
    name: 'WAV + Base64 of 10 s, median',
    value: figures.p50,
    unit: 'ms',
    target: `<= ${TARGET_MS} ms`,
    pass: figures.p50 <= TARGET_MS,
  });
});
