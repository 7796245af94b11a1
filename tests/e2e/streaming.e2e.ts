// Streamed AI answers in the browser with a model configured: the interviewer's turn appears as
// it is written, ending the interview mid-turn stops the model, and the practice dialog shows
// the model answer as it comes.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, nav, pageTitle } from '../support/app-page';
import { startFakeOpenAi, type FakeOpenAi } from '../support/fake-openai';
import { SAMPLE_JD } from '../support/sample-jd';

// "content" is where both an interviewer turn and a model answer may put their text.
const PIECES = ['{"content":"请先', '简单介绍', '一下你自己，', '再讲讲', '你最有成就感', '的一个', '项目', '。"}'];
const WHOLE = '请先简单介绍一下你自己，再讲讲你最有成就感的一个项目。';
const GAP_MS = 300;

let provider: FakeOpenAi;
let stack: Stack;
beforeAll(async () => {
  provider = await startFakeOpenAi(PIECES, GAP_MS);
  stack = await startStack({ serviceEnv: provider.env });
});
afterAll(async () => {
  await stack?.stop();
  await provider?.stop();
});

interface Interview {
  status?: string;
  transcript?: { role: string; content: string }[];
}

describe('streamed answers with a model configured', () => {
  it('writes the interviewer turn as it comes and stops the model when the run ends mid-turn', async () => {
    const token = await stack.apiToken(freshMobile());
    await stack.api(token, 'POST', 'jobs/', { title: '高级产品经理', jd_text: SAMPLE_JD, source: 'paste' });
    const page = await stack.openApp();
    await stack.enterAs(page, token);
    await nav(page, '模拟面试').click();
    await page.getByRole('radio', { name: /对话面试/ }).click();
    await page.getByRole('button', { name: '开始模拟面试' }).click();

    const writing = page.locator('.interview-turn-writing');
    await writing.getByText('请先').waitFor();
    // Shown while the model was still writing.
    expect(provider.pieceTimes().length).toBeLessThan(PIECES.length);
    const turns = page.locator('.interview-turn-ai:not(.interview-turn-pending)');
    await expect.poll(() => turns.count(), { timeout: 10_000 }).toBe(1);
    expect(await turns.first().textContent()).toContain(WHOLE);

    const box = page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
    await box.fill('我做了五年 B 端产品，负责审批流程的改版。');
    await box.press('Enter');
    await writing.getByText('请先').waitFor();
    await page.getByRole('button', { name: '结束面试' }).click();
    await page.getByRole('dialog').getByRole('button', { name: '结束并生成复盘' }).click();
    await expect.poll(() => pageTitle(page), { timeout: 10_000 }).toBe('面试记录');
    // The model stopped writing the turn nobody would read.
    expect(provider.pieceTimes().length).toBeLessThan(PIECES.length);
    const [record] = await stack.api<Interview[]>(token, 'GET', 'interviews/');
    expect(record!.transcript?.map((entry) => entry.role)).toEqual(['assistant', 'user']);
    await page.close();
  });

  it('shows the model answer in the practice dialog as it comes', async () => {
    const token = await stack.apiToken(freshMobile());
    await stack.api(token, 'POST', 'questions/', { content: '讲一次你推动跨部门协作的经历' });
    const page = await stack.openApp();
    await stack.enterAs(page, token);
    await nav(page, 'AI 面试题').click();
    await page.locator('.question-row').first().click();
    const dialog = page.getByRole('dialog');
    await dialog.getByRole('button', { name: 'AI 回答' }).click();
    await dialog.locator('[aria-busy="true"] .practice-answer-view').getByText('请先').waitFor();
    expect(provider.pieceTimes().length).toBeLessThan(PIECES.length);
    await dialog
      .getByRole('button', { name: '恢复我的回答' })
      .or(dialog.getByRole('button', { name: '编辑回答' }))
      .first()
      .waitFor();
    await expect.poll(() => dialog.locator('.practice-answer-view').textContent()).toBe(WHOLE);
    await page.close();
  });
});
