// Time to the first visible word of a streamed chat answer in the desktop window, against a
// provider that streams 8 pieces 400 ms apart. Target: at most the provider's own first piece
// plus 100 ms.
//   scripts/bench ai-stream
import { afterAll, beforeAll, it } from 'vitest';
import { startHost, type HostSession } from '../../tests/support/host-driver';
import { startBuiltInService } from '../../tests/support/host-app';
import { startFakeOpenAi, type FakeOpenAi } from '../../tests/support/fake-openai';
import { askAndWatch, openChat } from '../../tests/support/streamed-chat';
import type { RunningService } from '../../tests/support/service-process';
import { printBenchResult } from '../support/benchResult';

const TARGET_MS = 100;
const GAP_MS = 400;
const ROUNDS = process.env.LUMORA_BENCH_QUICK === '1' ? 3 : 7;
const PIECES = [
  '{"answer":"第一段',
  '，第二段',
  '，第三段',
  '，第四段',
  '，第五段',
  '，第六段',
  '，第七段',
  '，第八段。"}',
];
const WHOLE = '第一段，第二段，第三段，第四段，第五段，第六段，第七段，第八段。';

let provider: FakeOpenAi;
let service: RunningService;
let host: HostSession;
beforeAll(async () => {
  provider = await startFakeOpenAi(PIECES, GAP_MS);
  service = await startBuiltInService(provider.env);
  host = await startHost();
  await openChat(host, service, '13655559999');
});
afterAll(async () => {
  await host?.stop();
  await service?.stop();
  await provider?.stop();
});

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

it('shows the first words soon after the provider writes them', async () => {
  const afterPiece: number[] = [];
  const afterSend: number[] = [];
  const whole: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const seen = await askAndWatch(host, `第${round + 1}个问题`, WHOLE);
    const pieces = provider.pieceTimes();
    afterPiece.push(seen.first - pieces[0]!);
    afterSend.push(seen.first - seen.sent);
    whole.push(seen.whole - pieces[pieces.length - 1]!);
  }
  const headline = median(afterPiece);
  console.log(
    `${ROUNDS} chat answers, ${PIECES.length} pieces ${GAP_MS} ms apart: first words on screen ` +
      `${afterPiece.map((ms) => ms.toFixed(0)).join(', ')} ms after the provider's first piece ` +
      `(median ${headline.toFixed(0)} ms, target <= ${TARGET_MS} ms); ` +
      `question sent to first words: median ${median(afterSend).toFixed(0)} ms; ` +
      `last piece to the stored whole on screen (the provider ends one gap after it): median ${median(whole).toFixed(0)} ms`,
  );
  printBenchResult({
    name: 'first streamed word after the provider first piece, median',
    value: headline,
    unit: 'ms',
    target: `<= ${TARGET_MS} ms`,
    pass: headline <= TARGET_MS,
  });
});
