// Streamed AI answers inside the real desktop window: the words of a model answer appear while the
// provider is still writing, and the stored whole replaces them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHost, type HostSession } from '../support/host-driver';
import { callService, clickText, signInOnScreen, startBuiltInService, until } from '../support/host-app';
import { startFakeOpenAi, type FakeOpenAi } from '../support/fake-openai';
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
const PROFILE = {
  name: '陈晓',
  target_title: 'Go后端开发工程师',
  mobile: '13800001111',
  email: 'chen@example.com',
  education: [{ name: '浙江大学', secondary: '计算机科学与技术', role: '本科' }],
  work: [{ name: '杭州快付网络', role: '后端开发工程师', content: '负责对账服务的Go重构。' }],
  skills: ['Go', 'MySQL'],
};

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
    const token = await signInOnScreen(host, service, '13655550001');
    await callService(service, token, 'POST', 'jobs/', {
      title: 'Go后端开发工程师',
      jd_text: '负责支付系统的Go开发',
      source: 'paste',
    });
    await callService(service, token, 'POST', 'resumes/create-online/', { parsed_data: PROFILE });
    await host.navigate('/');
    await host.waitForRoot();
    await until(host, `document.querySelector('.top-bar')`, 'the workspace');
    await host.click('.sidebar button[title="岗位管理"]');
    await clickText(host, '.jobs-row button', '智能回答');
    await until(host, `document.querySelector('textarea[aria-label="输入问题"]')`, 'the chat');
    await host.type('textarea[aria-label="输入问题"]', '怎么做自我介绍');
    // The page notes when the answer's first words and its whole text are on screen.
    await host.execute(`
      window.__seen = {};
      new MutationObserver(() => {
        const text = document.querySelector('.chat-assistant')?.textContent ?? '';
        if (text && !window.__seen.first) window.__seen.first = Date.now();
        if (text === ${JSON.stringify(WHOLE)} && !window.__seen.whole) window.__seen.whole = Date.now();
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
      document.querySelector('.chat-send').click();
      return null;`);
    await until(
      host,
      `window.__seen.whole && !document.querySelector('.chat-assistant[aria-busy]')`,
      'the whole answer',
    );
    const seen = await host.execute<{ first: number; whole: number }>('return window.__seen;');
    const times = provider.pieceTimes();
    expect(times).toHaveLength(PIECES.length);
    // The first words were on screen long before the provider wrote its last piece.
    expect(seen.first).toBeLessThan(times[times.length - 1]! - 4 * GAP_MS);
    expect(await host.text('.chat-assistant')).toBe(WHOLE);
    expect(await host.execute<number>(`return document.querySelectorAll('.chat-assistant').length;`)).toBe(1);
  });
});
