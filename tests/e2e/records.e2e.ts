import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Dialog, Page } from 'playwright-core';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, pageTitle, recordRequests, nav, statValue } from '../support/app-page';
import { SEED_ANSWER, seedFinishedInterview, seedJob } from '../support/interview-seed';
import { ARTIFACTS_DIR } from '../support/paths';

let stack: Stack;
// A three-page review with its transcript; with shadows printed as pictures it was 18.7 MB.
const PRINT_LIMIT_BYTES = 1_500_000;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

/** Answers every browser box with the next of `answers` (true = accept), recording the texts. */
function answerDialogs(page: Page, answers: boolean[]): string[] {
  const texts: string[] = [];
  page.on('dialog', (dialog: Dialog) => {
    texts.push(dialog.message());
    const accept = answers.shift() ?? true;
    void (accept ? dialog.accept() : dialog.dismiss());
  });
  return texts;
}

describe('records page and review', () => {
  it('lists a finished text interview, opens its review, exports it and deletes it after asking', async () => {
    const mobile = freshMobile();
    const token = await stack.apiToken(mobile);
    const job = await seedJob(stack, token, '数据产品经理');
    await seedFinishedInterview(stack, token, job, { type: 'text', seconds: 150 });

    const page = await stack.openApp({ handleDialogs: false });
    const prompts = answerDialogs(page, [false, true]);
    const deletes = recordRequests(page, /^interviews\/\d+\/$/);
    await stack.enterAs(page, token);
    await nav(page, '面试记录').click();
    expect(await pageTitle(page)).toBe('面试记录');
    expect(await statValue(page, '面试记录').textContent()).toBe('1');

    const row = page.locator('.records-row', { hasText: '数据产品经理' });
    await row.getByText('已复盘').waitFor();
    expect(await row.textContent()).toContain('2分30秒');
    await row.click();

    const dialog = page.getByRole('dialog');
    await dialog.getByRole('heading', { name: '面试复盘' }).waitFor();
    await dialog.getByText('2分30秒 · 3 条对话 · 1 次回答').waitFor();
    expect(await statValue(dialog, '对话轮次').textContent()).toBe('3');
    expect(await statValue(dialog, '有效回答').textContent()).toBe('1');
    for (const heading of ['五维能力表现', '总体评价', '表现亮点', '提升建议', '逐题反馈']) {
      await dialog.getByText(heading, { exact: true }).waitFor();
    }
    // The radar reads on its own: every axis carries its dimension's title.
    const axes = await dialog.locator('.radar-chart svg text').allTextContents();
    expect(axes.length).toBeGreaterThanOrEqual(3);
    expect(axes.every((title) => title.trim() !== '')).toBe(true);
    // A text interview has no speaking to measure.
    expect(await dialog.getByText('表达节奏', { exact: true }).count()).toBe(0);
    // Printing (or saving as PDF) shows the review alone, transcript included.
    await page.emulateMedia({ media: 'print' });
    expect(await page.locator('.sidebar').isVisible()).toBe(false);
    expect(await dialog.getByRole('button', { name: '导出 Markdown' }).isVisible()).toBe(false);
    expect(await dialog.locator('.records-turn').first().isVisible()).toBe(true);
    const pdf = await page.pdf({ path: path.join(ARTIFACTS_DIR, 'records-review-print.pdf') });
    expect(pdf.subarray(0, 4).toString()).toBe('%PDF');
    // Flat boxes print as vectors: no page-sized pictures of shadows.
    expect(pdf.length).toBeLessThan(PRINT_LIMIT_BYTES);
    await page.emulateMedia({ media: 'screen' });

    expect(await dialog.locator('.records-turn').first().isVisible()).toBe(false);
    await dialog.getByRole('button', { name: '查看面试文字内容' }).click();
    expect(await dialog.locator('.records-turn').count()).toBe(3);
    expect(await dialog.locator('.records-turn').first().isVisible()).toBe(true);
    await dialog
      .locator('.records-turn', { hasText: '我' })
      .getByText(SEED_ANSWER.slice(0, 20), { exact: false })
      .waitFor();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'records-review-chromium.png') });

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      dialog.getByRole('button', { name: '导出 Markdown' }).click(),
    ]);
    expect(download.suggestedFilename()).toMatch(/^面试复盘-数据产品经理-\d{4}-\d{4}\.md$/);
    const markdown = await readFile((await download.path())!, 'utf8');
    await dialog.getByText(/^已下载：面试复盘-数据产品经理-/).waitFor();
    for (const piece of [
      '# 面试复盘：数据产品经理',
      '面试时长：2分30秒',
      '## 五维能力表现',
      '## 总体评价',
      '## 表现亮点',
      '## 提升建议',
      '## 逐题反馈',
      '- 亮点：',
      '- 改进：',
      '**我**：',
      SEED_ANSWER,
    ]) {
      expect(markdown).toContain(piece);
    }

    // Declining the question changes nothing; agreeing removes the record and closes the review.
    await dialog.getByRole('button', { name: '删除记录' }).click();
    await expect.poll(() => prompts.length).toBe(1);
    expect(prompts[0]).toBe('确定删除该记录吗？');
    expect(deletes.filter((request) => request.method() === 'DELETE')).toHaveLength(0);
    await dialog.getByRole('button', { name: '删除记录' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(deletes.filter((request) => request.method() === 'DELETE')).toHaveLength(1);
    await page.getByText('还没有面试记录').waitFor();
    expect(await statValue(page, '面试记录').textContent()).toBe('0');
    await page.close();
  });

  it('shows the delivery of a voice run and moves back a page when the last record of the last page goes', async () => {
    const token = await stack.apiToken(freshMobile());
    const job = await seedJob(stack, token);
    // Eight open runs, then a reviewed voice run listed first: nine records, two pages.
    for (let i = 0; i < 8; i += 1) await stack.api(token, 'POST', 'interviews/', { job, interview_type: 'text' });
    await seedFinishedInterview(stack, token, job, { type: 'voice', seconds: 200 });

    const page = await stack.openApp({ handleDialogs: false });
    answerDialogs(page, [true]);
    await stack.enterAs(page, token);
    await nav(page, '面试记录').click();
    await page.getByText('第 1 / 2 页').waitFor();
    expect(await page.locator('.records-row').count()).toBe(8);

    await page.locator('.records-row', { hasText: '已复盘' }).click();
    const dialog = page.getByRole('dialog');
    const delivery = dialog.locator('.detail-section', { has: page.getByText('表达节奏', { exact: true }) });
    await delivery.waitFor();
    expect(await delivery.textContent()).toMatch(/平均语速\d+ 字\/分钟/);
    expect(await delivery.textContent()).toMatch(/口头语\d+ 次/);
    expect(await delivery.locator('.bullet-list li').count()).toBeGreaterThanOrEqual(2);
    await dialog.getByRole('button', { name: '关闭' }).click();

    await page.getByRole('button', { name: '下一页' }).click();
    await page.getByText('第 2 / 2 页').waitFor();
    expect(await page.locator('.records-row').count()).toBe(1);
    await page.locator('.records-row').click();
    await dialog.getByRole('button', { name: '删除记录' }).click();
    await dialog.waitFor({ state: 'detached' });
    // Eight records remain: the page moves back to the first, and one page needs no pager.
    await expect.poll(() => page.locator('.records-row').count()).toBe(8);
    expect(await page.getByText('还没有面试记录').count()).toBe(0);
    expect(await page.locator('.pager').count()).toBe(0);
    await page.close();
  });
});

describe('home dashboard', () => {
  it('shows zeros and both empty views for a new user', async () => {
    const page = await stack.openApp();
    await stack.signIn(page, freshMobile());
    expect(await pageTitle(page)).toBe('首页');
    expect(await page.locator('.home-latest-score strong').textContent()).toBe('0');
    expect(await statValue(page, '目标岗位').textContent()).toBe('0个');
    expect(await statValue(page, '简历状态').textContent()).toBe('待完善');
    expect(await statValue(page, 'AI 分析').textContent()).toBe('0次');
    expect(await statValue(page, '模拟面试').textContent()).toBe('0场');
    expect(await page.getByText('最近 1 次').count()).toBe(2);
    await page.getByText('还没有目标岗位').waitFor();
    await page.getByText('今天还没有面试').waitFor();
    await page.close();
  });

  it('summarises jobs and the latest interview, and its cards lead to their pages', async () => {
    const token = await stack.apiToken(freshMobile());
    const job = await seedJob(stack, token, '增长产品经理');
    await stack.api(token, 'POST', 'interviews/', { job, interview_type: 'text' });
    await seedFinishedInterview(stack, token, job, { seconds: 90 });
    const [latest] = await stack.api<{ score: number }[]>(token, 'GET', 'interviews/');

    const page = await stack.openApp();
    await stack.enterAs(page, token);
    await expect.poll(() => page.locator('.home-latest-score strong').textContent()).toBe(String(latest!.score));
    expect(await statValue(page, '目标岗位').textContent()).toBe('1个');
    expect(await statValue(page, '模拟面试').textContent()).toBe('2场');
    // Only the reviewed run has a score bar; both runs have a duration bar (90 s → 2 minutes).
    const charts = page.locator('.bar-chart');
    await charts.nth(0).getByText('最近 1 次').waitFor();
    await charts.nth(1).getByText('最近 2 次').waitFor();
    expect(await charts.nth(1).locator('.bar-chart-bar').first().getAttribute('title')).toBe('0');
    expect(await charts.nth(1).locator('.bar-chart-bar').last().getAttribute('title')).toBe('2');
    const today = page.locator('.home-today');
    await today.getByText('增长产品经理').waitFor();
    await today.getByText('1分30秒 · 已完成复盘').waitFor();
    expect(await today.locator('.score-ring strong').textContent()).toBe(String(latest!.score));
    await page.locator('.home-jobs .job-card', { hasText: '增长产品经理' }).waitFor();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'home-chromium.png') });

    await page.locator('.stat-card', { hasText: '目标岗位' }).click();
    expect(await pageTitle(page)).toBe('岗位管理');
    await page.close();
  });
});
