import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, pageTitle, readRunStore, recordRequests, nav, pressTwice } from '../support/app-page';
import { SAMPLE_JD } from '../support/sample-jd';
import { ARTIFACTS_DIR } from '../support/paths';
import path from 'node:path';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

const field = (page: Page, label: string) => page.getByRole('dialog').locator('label.job-field', { hasText: label });

async function openJobsPage(page: Page) {
  await stack.signIn(page, freshMobile());
  await nav(page, '岗位管理').click();
}

describe('jobs page', () => {
  it('recognises a pasted JD, saves the hidden fields, shows card and detail, edits, hands over and deletes', async () => {
    const page = await stack.openApp({ handleDialogs: false });
    const prompts: string[] = [];
    page.on('dialog', (dialog) => {
      prompts.push(dialog.message());
      void dialog.accept();
    });
    const creates = recordRequests(page, /^jobs\/(\d+\/)?$/);
    await openJobsPage(page);
    await page.getByText('创建第一个目标岗位').waitFor();
    await page.getByRole('button', { name: '新建岗位', exact: true }).click();

    const dialog = page.getByRole('dialog');
    await dialog.getByRole('heading', { name: '新建目标岗位' }).waitFor();
    expect(await field(page, '岗位描述').count()).toBe(0);
    expect(await field(page, '技能关键词').count()).toBe(0);
    await dialog.getByPlaceholder('粘贴岗位职责、任职要求、技能要求等完整 JD 内容…').fill(SAMPLE_JD);
    await dialog.getByRole('button', { name: 'AI 智能整理' }).click();
    await expect.poll(() => dialog.getByPlaceholder('例如：高级产品经理').inputValue()).not.toBe('');
    const recognisedTitle = await dialog.getByPlaceholder('例如：高级产品经理').inputValue();
    expect(await dialog.getByPlaceholder('请输入公司名称').inputValue()).not.toBe('');

    await dialog.getByRole('button', { name: '保存岗位' }).click();
    await dialog.waitFor({ state: 'detached' });
    const post = creates.find((request) => request.method() === 'POST')!;
    const body = post.postDataJSON() as Record<string, unknown>;
    expect(body).toMatchObject({ title: recognisedTitle, jd_text: SAMPLE_JD, source: 'paste' });
    for (const list of ['responsibilities', 'requirements', 'skills']) {
      expect((body[list] as unknown[]).length, list).toBeGreaterThan(0);
    }
    expect(String(body.ai_description)).not.toBe('');

    const card = page.locator('.job-card', { hasText: recognisedTitle });
    await card.waitFor();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'jobs-page-chromium.png') });
    await card.click();
    await dialog.getByRole('heading', { name: '岗位详情' }).waitFor();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'job-detail-chromium.png') });
    for (const heading of ['岗位职责', '任职要求', '技能关键词', '完整岗位 JD']) {
      await dialog.getByText(heading, { exact: true }).waitFor();
    }
    expect(await dialog.locator('.job-detail-skill-tags .tag').count()).toBe((body.skills as unknown[]).length);

    await dialog.getByRole('button', { name: '编辑' }).click();
    await dialog.getByRole('heading', { name: '编辑目标岗位' }).waitFor();
    expect(await field(page, '技能关键词').locator('textarea').inputValue()).toBe((body.skills as string[]).join('、'));
    await dialog.getByPlaceholder('例如：高级产品经理').fill('资深产品经理');
    await field(page, '薪资范围').locator('select').selectOption('30\u201350K');
    await dialog.getByPlaceholder('例如：高级产品经理').press('Enter');
    await dialog.waitFor({ state: 'detached' });
    const patch = creates.find((request) => request.method() === 'PATCH');
    expect(patch?.url()).toMatch(/\/jobs\/[^/]+\/$/);
    expect(patch?.postDataJSON()).not.toHaveProperty('source');
    const edited = page.locator('.jobs-row', { hasText: '资深产品经理' });
    await edited.getByText('30\u201350K').waitFor();

    await edited.getByRole('button', { name: '生成面试题' }).click();
    expect(await pageTitle(page)).toBe('AI 面试题');
    const jobId = /\/jobs\/([^/]+)\/$/.exec(patch!.url())![1];
    expect(await readRunStore(page, 'kavel.selectedJob')).toBe(jobId);

    await nav(page, '岗位管理').click();
    await page.locator('.jobs-row', { hasText: '资深产品经理' }).getByRole('button', { name: '删除岗位' }).click();
    await page.getByText('创建第一个目标岗位').waitFor();
    expect(prompts).toEqual(['确定删除\u201C资深产品经理\u201D吗？']);
    // Deleting leaves the selected job alone.
    expect(await readRunStore(page, 'kavel.selectedJob')).toBe(jobId);
    await page.close();
  });

  it('refuses a title of spaces, asks for a JD before recognising, and keeps the form when saving fails', async () => {
    const page = await stack.openApp({ handleDialogs: false });
    const messages: string[] = [];
    page.on('dialog', (dialog) => {
      messages.push(dialog.message());
      void dialog.accept();
    });
    const requests = recordRequests(page, 'jobs/');
    await openJobsPage(page);
    await page.getByRole('button', { name: '新建目标岗位' }).click();
    const dialog = page.getByRole('dialog');
    const title = dialog.getByPlaceholder('例如：高级产品经理');
    await title.fill('   ');
    await dialog.getByRole('button', { name: '保存岗位' }).click();
    await dialog.getByText('请输入岗位名称').waitFor();
    await dialog.getByText('请输入完整岗位 JD').waitFor();

    await dialog.getByRole('button', { name: 'AI 智能整理' }).click();
    await dialog.getByText('请先粘贴岗位 JD').waitFor();
    expect(await dialog.locator('.job-field-message').allTextContents()).toEqual(['请先粘贴岗位 JD']);

    await title.fill('  数据分析师  ');
    await dialog.getByPlaceholder('粘贴岗位职责、任职要求、技能要求等完整 JD 内容…').fill('负责经营数据分析');
    await page.route('**/api/app/jobs/', (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({
            status: 400,
            contentType: 'application/json',
            body: JSON.stringify({ title: ['岗位名称过长'] }),
          })
        : route.fallback(),
    );
    await dialog.getByRole('button', { name: '保存岗位' }).click();
    await expect.poll(() => messages).toEqual(['岗位名称过长']);
    expect(await title.inputValue()).toBe('  数据分析师  ');
    await page.unroute('**/api/app/jobs/');

    await dialog.getByRole('button', { name: '保存岗位' }).click();
    await dialog.waitFor({ state: 'detached' });
    const posts = requests.filter((request) => request.method() === 'POST');
    expect(posts).toHaveLength(2);
    expect(posts[1]!.postDataJSON()).toMatchObject({ title: '  数据分析师  ', responsibilities: [], skills: [] });
    await page.locator('.job-card', { hasText: '数据分析师' }).getByText('公司待完善').waitFor();
    await page.close();
  });

  it('a double click recognises a long JD once, the counter follows the JD, and the result saves as it stands', async () => {
    const page = await stack.openApp();
    const recognitions = recordRequests(page, 'jobs/recognize-jd/');
    const saves = recordRequests(page, 'jobs/');
    await openJobsPage(page);
    await page.getByRole('button', { name: '新建岗位', exact: true }).click();
    const dialog = page.getByRole('dialog');
    // A careers page copied whole: hundreds of one-line requirements, 20,000 characters in all.
    let jd = '高级后端开发工程师\n任职要求：\n';
    for (let i = 1; jd.length < 19_950; i += 1) jd += `${i}. 熟悉分布式系统与高并发场景第${i}项；\n`;
    jd = jd.padEnd(20_000, '。');
    const box = dialog.getByPlaceholder('粘贴岗位职责、任职要求、技能要求等完整 JD 内容…');
    await box.fill(`${jd}多`);
    await dialog.getByText('20001/20000').waitFor();
    await dialog.getByRole('button', { name: 'AI 智能整理' }).click();
    await dialog.getByText('岗位 JD 超过 20000 字，请删减后再整理').waitFor();
    expect(recognitions).toHaveLength(0);

    await box.fill(jd);
    await dialog.getByText('20000/20000').waitFor();
    await pressTwice(dialog.getByRole('button', { name: 'AI 智能整理' }));
    await expect.poll(() => dialog.getByPlaceholder('例如：高级产品经理').inputValue()).not.toBe('');
    await dialog.getByRole('button', { name: 'AI 智能整理' }).waitFor();
    expect(recognitions).toHaveLength(1);

    await pressTwice(dialog.getByRole('button', { name: '保存岗位' }));
    await dialog.waitFor({ state: 'detached' });
    const posts = saves.filter((request) => request.method() === 'POST');
    expect(posts).toHaveLength(1);
    const body = posts[0]!.postDataJSON() as { requirements: string[] };
    expect(body.requirements.length).toBeGreaterThan(0);
    expect(body.requirements.length).toBeLessThanOrEqual(200);
    await page.locator('.job-card').first().waitFor();
    await page.close();
  });
});
