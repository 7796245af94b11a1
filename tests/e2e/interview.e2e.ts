import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import path from 'node:path';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, pageTitle, recordRequests, nav } from '../support/app-page';
import { SAMPLE_JD } from '../support/sample-jd';
import { ARTIFACTS_DIR } from '../support/paths';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

interface Interview {
  id: number | string;
  status?: string;
  transcript?: { role: string; content: string }[];
}

const answerBox = (page: Page) => page.getByPlaceholder('输入你的回答，Enter 发送，Shift + Enter 换行');
const aiTurns = (page: Page) => page.locator('.interview-turn-ai:not(.interview-turn-pending)');
const userTurns = (page: Page) => page.locator('.interview-turn-user');

/** A signed-in user with one target job, on the interview page in text mode. */
async function openTextInterview(): Promise<{ page: Page; token: string; prompts: string[] }> {
  const token = await stack.apiToken(freshMobile());
  await stack.api(token, 'POST', 'jobs/', {
    title: '高级产品经理',
    company: '星河数智',
    jd_text: SAMPLE_JD,
    source: 'paste',
    skills: ['SQL', 'Axure', '数据分析'],
    responsibilities: ['负责企业协同 SaaS 产品的规划与路线图'],
    requirements: [],
  });
  const page = await stack.openApp({ handleDialogs: false });
  const prompts: string[] = [];
  page.on('dialog', (dialog) => {
    prompts.push(dialog.message());
    void dialog.accept();
  });
  await stack.enterAs(page, token);
  await nav(page, '模拟面试').click();
  await page.getByText('AI 模拟面试').waitFor();
  expect(await page.getByLabel('面试岗位').inputValue()).not.toBe('');
  await page.getByRole('radio', { name: /对话面试/ }).click();
  return { page, token, prompts };
}

async function startRun(page: Page) {
  await page.getByRole('button', { name: '开始模拟面试' }).click();
  await page.getByText('对话模拟面试进行中').waitFor();
  await expect.poll(() => aiTurns(page).count()).toBe(1);
}

async function answer(page: Page, text: string, turnsAfter: number) {
  await answerBox(page).fill(text);
  await answerBox(page).press('Enter');
  await expect.poll(() => aiTurns(page).count()).toBe(turnsAfter);
}

describe('mock interview in text mode', () => {
  it('runs from the start through two turns to the review, landing on the records page', async () => {
    const { page, token, prompts } = await openTextInterview();
    const replies = recordRequests(page, /^interviews\/\d+\/reply\/$/);
    const finishes = recordRequests(page, /^interviews\/\d+\/finish\/$/);
    await startRun(page);
    expect(prompts).toEqual(['对话面试已准备好，确定正式开始吗？']);
    expect(await page.locator('.interview-room-title').textContent()).toMatch(/^高级产品经理 · \d\d:\d\d$/);
    expect(replies[0]!.postDataJSON()).toEqual({
      answer: '',
      planned_minutes: 20,
      elapsed_seconds: 0,
      answer_detail: '标准',
    });

    // Shift+Enter breaks the line; a blank answer sends nothing.
    await answerBox(page).fill('   ');
    await answerBox(page).press('Enter');
    expect(replies).toHaveLength(1);
    await answerBox(page).fill('我叫李明，做了五年 B 端产品。');
    await answerBox(page).press('Shift+Enter');
    expect(await answerBox(page).inputValue()).toBe('我叫李明，做了五年 B 端产品。\n');
    await answerBox(page).press('Enter');
    await expect.poll(() => aiTurns(page).count()).toBe(2);
    await answer(
      page,
      '我负责协同审批模块，先调研了 20 家客户，用 SQL 分析流失数据，重新设计流程，最终审批时长缩短了 40%。',
      3,
    );
    expect(await userTurns(page).count()).toBe(2);
    expect(replies.at(-1)!.postDataJSON()).toMatchObject({ planned_minutes: 20, answer_detail: '标准' });
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'interview-room-text-chromium.png') });

    await page.getByRole('button', { name: '结束面试' }).click();
    await page.getByRole('dialog').getByRole('button', { name: '结束并生成复盘' }).click();
    await expect.poll(() => pageTitle(page)).toBe('面试记录');
    const body = finishes[0]!.postDataJSON() as { transcript: unknown[]; duration_seconds: number };
    expect(body.transcript).toHaveLength(5);
    expect(Number.isInteger(body.duration_seconds)).toBe(true);
    const [record] = await stack.api<Interview[]>(token, 'GET', 'interviews/');
    expect(record!.status).not.toBe('in_progress');
    expect(record!.transcript?.filter((entry) => entry.role === 'user')).toHaveLength(2);

    // The run has ended: leaving opens no guard.
    await nav(page, '岗位管理').click();
    expect(await pageTitle(page)).toBe('岗位管理');
    await page.close();
  });

  it('deletes the run from the end dialog and returns to the setup view with the same mode and job', async () => {
    const { page, token } = await openTextInterview();
    const job = await page.getByLabel('面试岗位').inputValue();
    await startRun(page);
    await page.getByRole('button', { name: '结束面试' }).click();
    await page.getByRole('dialog').getByRole('button', { name: '继续面试' }).click();
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    await page.getByRole('button', { name: '结束面试' }).click();
    await page.getByRole('dialog').getByRole('button', { name: '删除此次面试' }).click();
    await page.getByRole('button', { name: '开始模拟面试' }).waitFor();
    expect(await pageTitle(page)).toBe('模拟面试');
    expect(await page.getByRole('radio', { name: /对话面试/ }).getAttribute('aria-checked')).toBe('true');
    expect(await page.getByLabel('面试岗位').inputValue()).toBe(job);
    expect(await stack.api<Interview[]>(token, 'GET', 'interviews/')).toHaveLength(0);
    // No run is active any more: other pages open without the guard.
    await nav(page, '首页').click();
    expect(await pageTitle(page)).toBe('首页');
    await page.close();
  });

  it('keeps the user entry of a failed turn and sends it with the finish', async () => {
    const { page } = await openTextInterview();
    await startRun(page);
    await page.route(/\/interviews\/\d+\/reply\/$/, (route) => route.abort('connectionrefused'), { times: 1 });
    const finishes = recordRequests(page, /^interviews\/\d+\/finish\/$/);
    await answerBox(page).fill('这一轮会失败');
    await answerBox(page).press('Enter');
    await page.locator('.toast').waitFor();
    expect(await userTurns(page).allTextContents()).toEqual(['我的回答这一轮会失败']);
    expect(await aiTurns(page).count()).toBe(1);
    await expect.poll(() => answerBox(page).isEditable()).toBe(true);

    await page.getByRole('button', { name: '结束面试' }).click();
    await page.getByRole('dialog').getByRole('button', { name: '结束并生成复盘' }).click();
    await expect.poll(() => pageTitle(page)).toBe('面试记录');
    const sent = finishes[0]!.postDataJSON() as { transcript: { role: string; content: string }[] };
    expect(sent.transcript.at(-1)).toEqual({ role: 'user', content: '这一轮会失败' });
    await page.close();
  });

  it('guards leaving during a run: staying keeps the room, leaving ends the run with the service', async () => {
    const { page, token } = await openTextInterview();
    await startRun(page);
    await nav(page, '岗位管理').click();
    await page.locator('.leave-dialog').getByRole('button', { name: '继续面试' }).click();
    await page.getByText('对话模拟面试进行中').waitFor();
    expect(await pageTitle(page)).toBe('模拟面试');

    await nav(page, '岗位管理').click();
    await page.locator('.leave-dialog').getByRole('button', { name: '结束并离开' }).click();
    await expect.poll(() => pageTitle(page)).toBe('岗位管理');
    const [record] = await stack.api<Interview[]>(token, 'GET', 'interviews/');
    expect(record!.status).not.toBe('in_progress');

    // Coming back shows the setup view; nothing of the old run is guarded.
    await nav(page, '模拟面试').click();
    await page.getByRole('button', { name: '开始模拟面试' }).waitFor();
    await nav(page, '首页').click();
    expect(await pageTitle(page)).toBe('首页');
    await page.close();
  });
});
