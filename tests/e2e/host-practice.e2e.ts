// The practice pages inside the real desktop window, each pressed twice in one tick where it
// calls the service: the question bank and its practice dialog, the job match, the smart answer
// chat, the profile with feedback, and the manual optimization request.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startHost, waitFor, type HostSession } from '../support/host-driver';
import { adminCommand } from '../support/admin-command';
import { ARTIFACTS_DIR } from '../support/paths';
import { byText, clickText, signInOnScreen, startBuiltInService, until, callService } from '../support/host-app';
import type { RunningService } from '../support/service-process';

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

const JOB = {
  title: 'Go后端开发工程师',
  company: '杭州云栈科技',
  jd_text: 'Go后端开发工程师\n负责支付清结算系统的设计与开发；熟悉Go、MySQL、Redis。',
  responsibilities: ['负责支付清结算系统的设计与开发'],
  requirements: ['3年以上Go开发经验'],
  skills: ['Go', 'MySQL', 'Redis'],
  source: 'paste',
};
const PROFILE = {
  name: '陈晓',
  target_title: 'Go后端开发工程师',
  mobile: '13800001111',
  email: 'chen@example.com',
  education: [{ name: '浙江大学', secondary: '计算机科学与技术', role: '本科' }],
  work: [
    { name: '杭州快付网络', role: '后端开发工程师', content: '负责对账服务的Go重构，对账耗时从2小时降到20分钟。' },
  ],
  projects: [{ name: '订单中心分库分表', content: '使用MySQL分库分表与Redis缓存支撑大促流量。' }],
  skills: ['Go', 'MySQL', 'Redis'],
};

const api = <T>(token: string, method: string, route: string, body?: unknown) =>
  callService<T>(service, token, method, route, body);

/** Signed in on the screen with a job and a filled online resume; the lists loaded afresh. */
async function signedInWithJobAndResume(session: HostSession): Promise<{ token: string; mobile: string }> {
  numbers += 1;
  const mobile = `1363000${String(numbers).padStart(4, '0')}`;
  const token = await signInOnScreen(session, service, mobile);
  await api(token, 'POST', 'jobs/', JOB);
  await api(token, 'POST', 'resumes/create-online/', { parsed_data: PROFILE });
  await session.navigate('/');
  await session.waitForRoot();
  await until(session, `document.querySelector('.top-bar')`, 'the workspace again');
  return { token, mobile };
}

/** Two presses of a button in one tick, before the page can draw its busy state. */
const pressTwice = (session: HostSession, selector: string, text: string) =>
  session.execute(`const b = ${byText(selector, text)}; b.click(); b.click(); return null;`);

const choose = (session: HostSession, selector: string, value: string) =>
  session.execute(`
  const select = document.querySelector(${JSON.stringify(selector)});
  select.value = ${JSON.stringify(value)};
  select.dispatchEvent(new Event('change', { bubbles: true }));
  return null;`);

describe('practice pages inside the desktop host', () => {
  it('generates one batch, answers once by AI, brings the own answer back and saves the practice', async () => {
    host = await startHost();
    const { token } = await signedInWithJobAndResume(host);
    await host.click('.sidebar button[title="AI 面试题"]');
    await until(
      host,
      `(document.querySelector('select[aria-label="目标岗位"]')?.value ?? '') !== ''`,
      'the chosen job',
    );
    await choose(host, 'select[aria-label="题目数量"]', '5');
    await pressTwice(host, '.questions-toolbar button', 'AI 生成');
    await until(host, byText('.questions-total', '共 5 道'), 'five questions');
    await until(host, byText('.questions-toolbar button', 'AI 生成'), 'generating done');
    expect(await api<unknown[]>(token, 'GET', 'questions/')).toHaveLength(5);

    await host.click('.question-row');
    await until(host, `document.querySelector('.practice-dialog textarea')`, 'the practice dialog');
    const own = '我会先确认需求边界，再拆分任务。';
    await host.type('.practice-dialog textarea', own);
    await pressTwice(host, '.practice-actions button', 'AI 回答');
    await until(host, byText('.practice-dialog button', '恢复我的回答'), 'the way back to the own answer');
    expect(await host.text('.practice-answer-view')).toContain('离线');
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-practice-dialog.png'), await host.screenshot());
    await clickText(host, '.practice-dialog button', '恢复我的回答');
    await until(
      host,
      `document.querySelector('.practice-answer-view')?.textContent === ${JSON.stringify(own)}`,
      'the own answer',
    );
    await pressTwice(host, '.practice-actions button', '保存练习');
    await until(host, `!document.querySelector('.practice-dialog')`, 'the dialog to close');
    const practised = (
      await api<{ practice_count?: number; user_answer?: string }[]>(token, 'GET', 'questions/')
    ).filter((question) => (question.practice_count ?? 0) > 0);
    expect(practised).toHaveLength(1);
    expect(practised[0]).toMatchObject({ practice_count: 1, user_answer: own });
  });

  it('runs one match analysis and one smart answer per double press', async () => {
    host = await startHost({ confirm: 'yes' });
    const { token } = await signedInWithJobAndResume(host);
    await host.click('.sidebar button[title="岗位匹配"]');
    await until(host, `(document.querySelector('.match-job-choice')?.value ?? '') !== ''`, 'the chosen job');
    await host.execute(`const b = document.querySelector('.match-new-button'); b.click(); b.click(); return null;`);
    await until(
      host,
      `!document.querySelector('.match-new-button')?.getAttribute('aria-busy') && !document.body.textContent.includes('还没有匹配分析')`,
      'the match report',
      60_000,
    );
    const analyses = await api<{ analysis_type: string }[]>(token, 'GET', 'analyses/');
    expect(analyses.filter((analysis) => analysis.analysis_type === 'match')).toHaveLength(1);
    await writeFile(path.join(ARTIFACTS_DIR, 'host-match-report.png'), await host.screenshot());

    await host.click('.sidebar button[title="岗位管理"]');
    await clickText(host, '.jobs-row button', '智能回答');
    await until(host, `document.querySelector('textarea[aria-label="输入问题"]')`, 'the chat');
    await host.type('textarea[aria-label="输入问题"]', '帮我准备自我介绍');
    await host.execute(`const b = document.querySelector('.chat-send'); b.click(); b.click(); return null;`);
    await until(host, `document.querySelectorAll('.chat-assistant').length === 1`, 'the answer', 60_000);
    expect(await host.execute<number>(`return document.querySelectorAll('.chat-user').length;`)).toBe(1);
    expect(await host.text('.chat-assistant')).toContain('陈晓');
  });

  it('saves the profile, sends one feedback and one optimization request per double press', async () => {
    host = await startHost();
    const { mobile } = await signedInWithJobAndResume(host);
    await host.click('.sidebar button[title="设置"]');
    await clickText(host, 'button', '编辑个人资料');
    await until(host, `document.querySelector('input[placeholder="请输入昵称"]')`, 'the profile form');
    await host.execute(`document.querySelector('input[placeholder="请输入昵称"]').value = ''; return null;`);
    await host.type('input[placeholder="请输入昵称"]', '晓晓');
    await clickText(host, '.profile-form button', '保存个人资料');
    await until(
      host,
      `!document.querySelector('.profile-form') && document.body.textContent.includes('晓晓')`,
      'the saved nickname',
    );

    await host.type('textarea[placeholder^="请详细描述建议或问题"]', '希望增加深色模式，夜间练习更舒服。');
    await pressTwice(host, 'button', '提交反馈');
    await waitFor(
      () => (host!.dialogLines().some((line) => line.startsWith('message\t')) ? true : undefined),
      'the sent message',
    );
    await until(
      host,
      `document.querySelector('textarea[placeholder^="请详细描述建议或问题"]').value === ''`,
      'the cleared feedback',
    );
    const feedbacks = (await adminCommand(service.dataDir, 'feedbacks'))
      .split('\n')
      .filter((line) => line.includes('深色模式'));
    expect(feedbacks).toHaveLength(1);

    await host.click('.sidebar button[title="我的简历"]');
    await clickText(host, 'button', '人工优化简历');
    await until(host, `document.querySelector('input[placeholder="请输入微信号"]')`, 'the optimization form');
    await host.type('input[placeholder="请输入微信号"]', 'chenxiao_go');
    await host.type('textarea[placeholder^="请描述目标岗位"]', '投递Go后端岗位，希望突出对账系统重构的成果。');
    await pressTwice(host, '.optimization-actions button', '提交优化需求');
    await until(host, `document.body.textContent.includes('提交成功，专业顾问将尽快联系你')`, 'the success toast');
    const requests = (await adminCommand(service.dataDir, 'optimizations'))
      .split('\n')
      .filter((line) => line.includes('chenxiao_go'));
    expect(requests).toHaveLength(1);
    expect(requests[0]).toContain(mobile);
  });
});
