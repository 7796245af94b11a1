// The main path of each page with the keyboard alone (Tab, arrows, Enter, Space, Escape, typing):
// sign in, add a job, upload a resume, practise, hold a text and a voice interview, read the
// review. Chromium with its fake microphone; the service transcribes through a small
// OpenAI-compatible server on loopback.
import { createServer, type Server } from 'node:http';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, pageTitle } from '../support/app-page';
import { readSmsCode } from '../support/service-process';
import { seedFinishedInterview, seedJob } from '../support/interview-seed';
import { buildPdf, resumeLikePage } from '../support/pdf-builder';
import { focusInDialog, focusedName, focusedTag, tabTo } from '../support/keyboard';

const RECOGNIZED = '我负责订单系统重构，先梳理慢查询，接口耗时降低了一半。';

let stack: Stack;
let recognizer: Server;
let transcriptions = 0;

beforeAll(async () => {
  recognizer = createServer((request, response) => {
    request.resume();
    request.on('end', () => {
      transcriptions += 1;
      response.setHeader('content-type', 'application/json');
      response.end(JSON.stringify({ text: RECOGNIZED }));
    });
  });
  const port = await new Promise<number>((resolve) =>
    recognizer.listen(0, '127.0.0.1', () => {
      const address = recognizer.address();
      resolve(typeof address === 'object' && address ? address.port : 0);
    }),
  );
  stack = await startStack({ serviceEnv: { LUMORA_ASR_BASE_URL: `http://127.0.0.1:${port}/v1` }, fakeMedia: true });
});
afterAll(async () => {
  await stack?.stop();
  await new Promise((resolve) => recognizer?.close(resolve));
});

/** Enter on a control reached by Tab, from wherever focus is (Shift+Tab with `back`). */
async function press(page: Page, name: string | RegExp, back = false) {
  await tabTo(page, name, { back });
  await page.keyboard.press('Enter');
}

/** A sidebar entry, reached backwards from the page (the sidebar comes first). */
async function goTo(page: Page, label: string) {
  await press(page, new RegExp(`^${label}$`), true);
  await expect.poll(() => focusedName(page), { message: `the heading of ${label} takes the focus` }).toBe(label);
}

async function enterWithSeed(seed: (token: string) => Promise<unknown> = async () => undefined): Promise<Page> {
  const token = await stack.apiToken(freshMobile());
  await seed(token);
  const page = await stack.openApp();
  await stack.enterAs(page, token);
  return page;
}

describe('keyboard only', () => {
  it('signs in, adds a job and uploads a resume', async () => {
    const page = await stack.openApp();
    const mobile = freshMobile();
    await tabTo(page, '手机号', { max: 3 });
    await page.keyboard.type(mobile);
    await press(page, '获取验证码');
    // The countdown does not take the focus away from the button.
    await expect.poll(() => focusedName(page)).toMatch(/秒后重试$/);
    await tabTo(page, '验证码', { back: true, max: 1 });
    await page.keyboard.type(await readSmsCode(stack.service.dataDir, mobile));
    await tabTo(page, '我已阅读并同意用户协议和隐私政策', { max: 2 });
    await page.keyboard.press('Space');
    await press(page, '手机号登录');
    await page.getByText('Lumora桌面端').waitFor();

    // The skip link is the first stop; the sidebar follows it.
    expect(await tabTo(page, '跳到页面内容', { max: 1 })).toBe(1);
    await press(page, '岗位管理');
    await expect.poll(() => focusedName(page)).toBe('岗位管理');
    await press(page, '新建目标岗位');
    await expect.poll(() => focusInDialog(page)).toBe(true);
    if (!(await focusedName(page)).includes('岗位名称')) await tabTo(page, '岗位名称');
    await page.keyboard.type('数据产品经理');
    await tabTo(page, '完整岗位 JD');
    await page.keyboard.type('负责数据平台产品规划，熟悉 SQL 与 A/B 实验。');
    await press(page, '保存岗位');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    await page.locator('.job-card', { hasText: '数据产品经理' }).waitFor();
    await expect.poll(() => focusedName(page)).toContain('新建目标岗位');

    await goTo(page, '我的简历');
    const chooser = page.waitForEvent('filechooser');
    await press(page, '上传文件');
    await (
      await chooser
    ).setFiles({
      name: '陈晓-简历.pdf',
      mimeType: 'application/pdf',
      buffer: Buffer.from(buildPdf([resumeLikePage(1)])),
    });
    await page.locator('.resume-file-card').getByText('陈晓-简历.pdf').waitFor();
    expect(await focusedTag(page)).not.toBe('body(body)');
    await page.close();
  });

  it('practises a question in its dialog', async () => {
    const page = await enterWithSeed(async (token) => {
      const job = await seedJob(stack, token);
      await stack.api(token, 'POST', 'questions/', {
        job,
        category: 'predicted',
        importance: 3,
        content: '请介绍一个你主导的项目',
        answer_guide: '',
      });
    });
    await goTo(page, 'AI 面试题');
    await press(page, '请介绍一个你主导的项目');
    await expect.poll(() => focusInDialog(page)).toBe(true);
    // A question without an answer opens ready for typing; otherwise 编辑回答 opens the box.
    if ((await page.getByRole('dialog').getByRole('button', { name: '编辑回答' }).count()) > 0)
      await press(page, '编辑回答');
    await tabTo(page, /^我的回答$/);
    await page.keyboard.type('我主导了对账系统重构，耗时从两小时降到二十分钟。');
    await press(page, '保存练习');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    await expect.poll(() => focusedName(page)).toContain('请介绍一个你主导的项目');
    await page.close();
  });

  it('holds a text interview and reads its review', async () => {
    const page = await enterWithSeed((token) => seedJob(stack, token));
    await goTo(page, '模拟面试');
    // The mode cards are one stop; the arrows choose.
    await tabTo(page, '语音面试');
    await page.keyboard.press('ArrowLeft');
    await expect.poll(() => focusedName(page)).toContain('对话面试');
    expect(await page.getByRole('radio', { name: /对话面试/ }).getAttribute('aria-checked')).toBe('true');
    await press(page, '开始模拟面试');
    await page.getByText('对话模拟面试进行中').waitFor();
    await expect.poll(() => focusedName(page)).toBe('你的回答');
    await page.locator('.interview-turn-ai:not(.interview-turn-pending)').first().waitFor();
    await page.keyboard.type('我做了五年 B 端产品，主导过审批流程改版，审批时长缩短了 40%。');
    await page.keyboard.press('Enter');
    await expect
      .poll(() => page.locator('.interview-turn-ai:not(.interview-turn-pending)').count(), { timeout: 30_000 })
      .toBe(2);

    await press(page, '结束面试', true);
    await expect.poll(() => focusedName(page)).toBe('结束并生成复盘');
    await page.keyboard.press('Enter');
    await expect.poll(() => pageTitle(page)).toBe('面试记录');
    await expect.poll(() => focusedName(page)).toBe('面试记录');

    await page.close();
    const reader = await enterWithSeed(async (token) =>
      seedFinishedInterview(stack, token, await seedJob(stack, token)),
    );
    await goTo(reader, '面试记录');
    await press(reader, '高级产品经理');
    const review = reader.getByRole('dialog');
    await review.waitFor();
    await expect.poll(() => focusInDialog(reader)).toBe(true);
    await reader.keyboard.press('Escape');
    await review.waitFor({ state: 'detached' });
    await expect.poll(() => focusedName(reader)).toContain('高级产品经理');
    await reader.close();
  });

  it('holds a voice interview: Space held, then Enter to start and again to stop', async () => {
    const page = await enterWithSeed((token) => seedJob(stack, token));
    await goTo(page, '模拟面试');
    await press(page, '检测麦克风与扬声器');
    await page.getByText('设备检测通过').waitFor({ timeout: 20_000 });
    await press(page, '开始模拟面试');
    await page.getByText('语音模拟面试进行中').waitFor();
    const talk = page.locator('.interview-talk');
    await expect.poll(() => focusedName(page)).toMatch(/按住说话|请等待面试官说完/);
    await expect.poll(() => talk.textContent(), { timeout: 30_000 }).toBe('按住说话');

    const before = transcriptions;
    await page.keyboard.down('Space');
    await expect.poll(() => talk.textContent()).toBe('松开结束录音');
    // Long enough for whole blocks of sound to arrive.
    await page.waitForTimeout(1200);
    await page.keyboard.up('Space');
    await expect.poll(() => transcriptions).toBe(before + 1);
    await expect.poll(() => talk.textContent(), { timeout: 30_000 }).toBe('按住说话');
    expect(await focusedName(page)).toContain('按住说话');

    await page.keyboard.press('Enter');
    await expect.poll(() => talk.textContent()).toBe('松开结束录音');
    await page.waitForTimeout(1200);
    await page.keyboard.press('Enter');
    await expect.poll(() => transcriptions).toBe(before + 2);
    await expect.poll(() => talk.textContent(), { timeout: 30_000 }).toBe('按住说话');
    await page.close();
  });
});
