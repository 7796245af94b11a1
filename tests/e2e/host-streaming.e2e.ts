// Streamed AI answers inside the real desktop window: the words of a model answer appear while the
// provider is still writing, and the stored whole replaces them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHost, type HostSession } from '../support/host-driver';
import { startBuiltInService } from '../support/host-app';
import { startFakeOpenAi, type FakeOpenAi } from '../support/fake-openai';
import { askAndWatch, openChat } from '../support/streamed-chat';
import type { RunningService } from '../support/service-process';

const PIECES = [
  '{"answer":"先用一句话',
  '介绍自己，',
  '再讲一段',
  '与岗位',
  '最相关的',
  '项目经历，',
  '最后说明',
  '求职动机。"}',
];
const WHOLE = '先用一句话介绍自己，再讲一段与岗位最相关的项目经历，最后说明求职动机。';
const GAP_MS = 400;

let provider: FakeOpenAi;
let service: RunningService;
let host: HostSession | undefined;

beforeAll(async () => {
  provider = await startFakeOpenAi(PIECES, GAP_MS);
  service = await startBuiltInService(provider.env);
});
afterAll(async () => {
  await host?.stop();
  await service?.stop();
  await provider?.stop();
});

describe('streamed answers in the desktop window', () => {
  it('shows the chat answer as the model writes it', async () => {
    host = await startHost();
    await openChat(host, service, '13655550001');
    const seen = await askAndWatch(host, '怎么做自我介绍', WHOLE);
    const times = provider.pieceTimes();
    expect(times).toHaveLength(PIECES.length);
    // The first words were on screen long before the provider wrote its last piece.
    expect(seen.first).toBeLessThan(times[times.length - 1]! - 4 * GAP_MS);
    expect(await host.text('.chat-assistant')).toBe(WHOLE);
    expect(await host.execute<number>(`return document.querySelectorAll('.chat-assistant').length;`)).toBe(1);
  });
});
