// A running text interview inside the real desktop window: the guard on closing the window and on
// signing out (yes, no, and a finish that fails), taking up a run the window lost, and the page
// opening in text when the service cannot transcribe.
import { mkdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { makeHome, startHost, waitFor, type HostSession } from '../support/host-driver';
import { ARTIFACTS_DIR } from '../support/paths';
import { byText, clickText, signInOnScreen, startBuiltInService, until, callService } from '../support/host-app';
import type { RunningService } from '../support/service-process';

// No transcription provider: voice and video are off, the page opens in text.
let service: RunningService;
let host: HostSession | undefined;
let numbers = 0;

beforeAll(async () => {
  service = await startBuiltInService();
});
afterAll(async () => {
  await service?.stop();
});
afterEach(async () => {
  await host?.stop();
  host = undefined;
});

const ANSWER = '我在上一家公司负责订单系统重构，先梳理调用链路，再把库存校验改成预占加异步确认，超时率降到千分之三。';

const api = <T>(token: string, method: string, route: string, body?: unknown) =>
  callService<T>(service, token, method, route, body);

interface Interview {
  id: number;
  status: string;
  transcript?: { role: string; content: string }[];
}

/** Signs in on the screen, adds a job over HTTP and opens the interview page on it. */
async function openInterviewPage(session: HostSession): Promise<string> {
  numbers += 1;
  const token = await signInOnScreen(session, service, `1361000${String(numbers).padStart(4, '0')}`);
  await api(token, 'POST', 'jobs/', {
    title: '后端开发工程师',
    company: '星河科技',
    jd_text: '负责订单系统。熟悉 MySQL、Redis。',
    source: 'paste',
  });
  await session.navigate('/');
  await session.waitForRoot();
  await until(session, `document.querySelector('.top-bar')`, 'the workspace again');
  await session.click('.sidebar button[title="模拟面试"]');
  await until(
    session,
    `document.querySelector('.interview-job-select') && document.querySelector('.interview-job-select').value !== ''`,
    'the chosen job',
  );
  return token;
}

/** Starts a text run from the setup view and waits for the interviewer's first question. */
async function startTextRun(session: HostSession): Promise<void> {
  await until(
    session,
    `document.querySelector('[data-mode="text"]').getAttribute('aria-checked') === 'true'`,
    'text chosen',
  );
  await clickText(session, 'button', '开始模拟面试');
  await until(session, `document.body.textContent.includes('对话模拟面试进行中')`, 'the interview room');
  await until(
    session,
    `document.querySelectorAll('.interview-turn-ai:not(.interview-turn-pending)').length === 1`,
    'the opening question',
    30_000,
  );
}

const runs = (token: string) => api<Interview[]>(token, 'GET', 'interviews/');

describe('a running interview inside the desktop host', () => {
  it('opens in text, with voice and video off and saying why', async () => {
    host = await startHost();
    await openInterviewPage(host);
    await until(
      host,
      `document.querySelector('[data-mode="text"]').getAttribute('aria-checked') === 'true'`,
      'text chosen',
    );
    const cards = await host.execute<{ mode: string; off: boolean; reason: string }[]>(`
      return Array.from(document.querySelectorAll('.interview-mode-card')).map((card) => ({
        mode: card.dataset.mode, off: card.getAttribute('aria-disabled') === 'true',
        reason: card.querySelector('.interview-mode-off')?.textContent ?? '' }));`);
    expect(cards).toEqual([
      { mode: 'voice', off: true, reason: '语音识别服务未配置，暂不能语音作答' },
      { mode: 'video', off: true, reason: '语音识别服务未配置，暂不能语音作答' },
      { mode: 'text', off: false, reason: '' },
    ]);
    // Pressing an off card changes nothing.
    await clickText(host, '.interview-mode-title', '语音面试');
    expect(await host.execute<string>(`return document.querySelector('[aria-checked="true"]').dataset.mode;`)).toBe(
      'text',
    );
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-interview-text-only.png'), await host.screenshot());
  });

  it('a close request asks; "no" keeps the run, "yes" with a failing finish keeps the window', async () => {
    // Yes to the start question, no to the first close, yes to the second.
    host = await startHost({ confirm: ['yes', 'no', 'yes'] });
    const token = await openInterviewPage(host);
    await startTextRun(host);
    const [run] = await runs(token);

    const closeQuestion = 'confirm\t关闭应用将结束当前模拟面试并生成复盘，是否继续？';
    await host.requestClose();
    await waitFor(() => (host!.dialogLines().includes(closeQuestion) ? true : undefined), 'the close question');
    expect(host.hostAlive()).toBe(true);
    expect(await host.execute<boolean>(`return document.body.textContent.includes('对话模拟面试进行中');`)).toBe(true);
    expect((await runs(token))[0]!.status).toBe('in_progress');

    // The run is gone on the service: the finish fails, and the window stays with the reason.
    await api(token, 'DELETE', `interviews/${run!.id}/`);
    await host.requestClose();
    await until(host, `document.body.textContent.includes('结束面试失败：')`, 'the failure in the toast');
    expect(host.hostAlive()).toBe(true);
  });

  it('a close request answered "yes" finishes the run, then the window closes', async () => {
    host = await startHost({ confirm: 'yes' });
    const token = await openInterviewPage(host);
    await startTextRun(host);
    await host.requestClose();
    expect(await host.waitForExit()).toBe(0);
    expect((await runs(token))[0]!.status).not.toBe('in_progress');
  });

  it('signing out asks; a failing finish keeps the user signed in', async () => {
    host = await startHost({ confirm: 'yes' });
    const token = await openInterviewPage(host);
    await startTextRun(host);
    const [run] = await runs(token);
    await api(token, 'DELETE', `interviews/${run!.id}/`);
    await host.click('.sidebar button[title="退出登录"]');
    await until(host, `document.body.textContent.includes('结束面试失败：')`, 'the failure in the toast');
    expect(host.dialogLines()).toContain('confirm\t退出登录将结束当前模拟面试，是否继续？');
    expect(await host.execute<boolean>(`return Boolean(document.querySelector('.top-bar'));`)).toBe(true);
    expect(await host.execute<string | null>(`return localStorage.getItem('kavel.desktop.accessToken');`)).toBe(token);
  });

  it('takes up a run the window lost, with its transcript and its time, and answers on', async () => {
    // One profile across two windows: what the page stored survives the first one.
    const home = await makeHome();
    try {
      host = await startHost({ home });
      const token = await openInterviewPage(host);
      await startTextRun(host);
      await host.type('textarea[placeholder^="输入你的回答"]', ANSWER);
      await host.click('.interview-send');
      await until(
        host,
        `document.querySelectorAll('.interview-turn-ai:not(.interview-turn-pending)').length === 2`,
        'the second question',
        30_000,
      );
      const stored = await host.execute<string>(`return localStorage.getItem('kavel.interviewRun');`);
      expect(JSON.parse(stored)).toMatchObject({ mode: 'text' });
      // The machine stops: no close request, no guard, the run stays in progress on the service.
      process.kill(host.hostPid, 'SIGKILL');
      await host.stop();

      host = await startHost({ home });
      await until(host, `document.querySelector('.top-bar')`, 'the workspace, still signed in');
      await host.click('.sidebar button[title="模拟面试"]');
      await until(host, byText('button', '继续上次的面试'), 'the offer');
      const offer = await host.text('.interview-leftover');
      expect(offer).toContain('上次的面试还没有结束');
      expect(offer).toContain('后端开发工程师');
      expect(offer).toContain(ANSWER.slice(0, 20));
      expect(offer).toMatch(/已进行 \d\d:\d\d · 剩余约 \d+ 分钟 · 3 条对话/);
      await mkdir(ARTIFACTS_DIR, { recursive: true });
      await writeFile(path.join(ARTIFACTS_DIR, 'host-interview-leftover.png'), await host.screenshot());

      await clickText(host, 'button', '继续上次的面试');
      await until(host, `document.body.textContent.includes('对话模拟面试进行中')`, 'the room again');
      expect(await host.execute<number>(`return document.querySelectorAll('.interview-turn').length;`)).toBe(3);
      // The counter goes on from the stored time, not from zero.
      const counter = await host.execute<string>(
        `return document.querySelector('.interview-room').textContent.match(/(\\d\\d):(\\d\\d)/)[0];`,
      );
      expect(counter).not.toBe('00:00');
      await host.type('textarea[placeholder^="输入你的回答"]', '结果是大促期间零故障，我也把方案写成了团队规范。');
      await host.click('.interview-send');
      await until(
        host,
        `document.querySelectorAll('.interview-turn-ai:not(.interview-turn-pending)').length === 3`,
        'the reply to the resumed run',
        30_000,
      );
      const [run] = await runs(token);
      expect(run!.transcript).toHaveLength(5);

      await clickText(host, 'button', '结束面试');
      await clickText(host, '[role="dialog"] button', '结束并生成复盘');
      await until(host, `document.querySelector('.records-page')`, 'the records page');
      expect(await host.execute<string | null>(`return localStorage.getItem('kavel.interviewRun');`)).toBeNull();
    } finally {
      await host?.stop();
      host = undefined;
      await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
  });

  it('ends a lost run with a review from the offer', async () => {
    host = await startHost();
    const token = await openInterviewPage(host);
    // A run the page never saw end: created and answered over HTTP, still in progress.
    const [job] = await api<{ id: number }[]>(token, 'GET', 'jobs/');
    const created = await api<{ id: number }>(token, 'POST', 'interviews/', { job: job!.id, interview_type: 'voice' });
    const turn = { planned_minutes: 20, answer_detail: '标准' };
    await api(token, 'POST', `interviews/${created.id}/reply/`, { ...turn, answer: '', elapsed_seconds: 0 });
    await api(token, 'POST', `interviews/${created.id}/reply/`, { ...turn, answer: ANSWER, elapsed_seconds: 95 });
    await host.navigate('/');
    await host.waitForRoot();
    await host.click('.sidebar button[title="模拟面试"]');
    await until(host, byText('button', '结束并生成复盘'), 'the offer');
    expect(await host.text('.interview-leftover')).toContain('已进行 01:35 · 剩余约 19 分钟 · 3 条对话');
    await clickText(host, '.interview-leftover button', '结束并生成复盘');
    await until(host, `document.querySelector('.records-page')`, 'the records page');
    expect((await runs(token)).find((record) => record.id === created.id)!.status).not.toBe('in_progress');
  });
});
