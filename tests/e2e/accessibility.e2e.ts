// The WCAG 2 A and AA audit (axe-core) of every main view and every dialog in Chromium, and the
// keyboard rules every dialog and the shell keep: focus moves in, stays in, Escape closes and
// focus returns to the opener.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, nav, pageTitle } from '../support/app-page';
import { adminCommand } from '../support/admin-command';
import { auditPage } from '../support/axe';
import { seedFinishedInterview, seedJob } from '../support/interview-seed';
import { focusInDialog, focusedName, tabTo } from '../support/keyboard';
import { buildPdf, resumeLikePage } from '../support/pdf-builder';

let stack: Stack;

// Transcription counts as configured (voice modes are offered); nothing here reaches it.
beforeAll(async () => {
  stack = await startStack({ serviceEnv: { LUMORA_ASR_BASE_URL: 'http://127.0.0.1:9/v1' } });
});
afterAll(async () => {
  await stack?.stop();
});

const PROFILE = {
  name: '陈晓',
  target_title: '高级产品经理',
  education: [{ name: '浙江大学', secondary: '计算机科学与技术', role: '本科' }],
  work: [{ name: '杭州快付网络', role: '产品经理', content: '负责对账产品的重构，对账耗时从2小时降到20分钟。' }],
};

/** A user with a job, an online resume, a question, a reviewed interview and an unread notice. */
async function seededUser(): Promise<{ page: Page; token: string }> {
  const mobile = freshMobile();
  const token = await stack.apiToken(mobile);
  const job = await seedJob(stack, token);
  await stack.api(token, 'POST', 'resumes/create-online/', { parsed_data: PROFILE });
  await stack.api(token, 'POST', 'questions/', {
    job,
    category: 'predicted',
    importance: 3,
    content: '请介绍一个你主导的项目',
    answer_guide: '按情境、行动、结果回答',
  });
  await seedFinishedInterview(stack, token, job);
  await adminCommand(
    stack.service.dataDir,
    'notify',
    '--mobile',
    mobile,
    '--title',
    '简历模板已更新',
    '--content',
    '新增三套简历模板。',
    '--type',
    '系统公告',
  );
  const page = await stack.openApp();
  await stack.enterAs(page, token);
  return { page, token };
}

/** Findings per view, only those with any: the expected value is an empty object. */
async function auditEach(page: Page, views: Record<string, () => Promise<void>>): Promise<Record<string, string[]>> {
  const findings: Record<string, string[]> = {};
  for (const [view, open] of Object.entries(views)) {
    await open();
    const found = await auditPage(page);
    if (found.length > 0) findings[view] = found;
  }
  return findings;
}

const heading = (page: Page, name: string) => page.getByRole('heading', { name, exact: true }).first().waitFor();

describe('accessibility audit in Chromium', () => {
  it('finds nothing on the sign-in screen or on any main view, wide and narrow', async () => {
    const signedOut = await stack.openApp();
    expect(await auditPage(signedOut)).toEqual([]);
    expect(await signedOut.evaluate(() => document.documentElement.lang)).toBe('zh-CN');
    await signedOut.close();

    const { page } = await seededUser();
    const viaNav = (label: string, shown: string) => async () => {
      await nav(page, label).click();
      await heading(page, shown);
    };
    const views: Record<string, () => Promise<void>> = {
      首页: async () => {
        await page.getByText('准备拿下 offer 了吗？').waitFor();
      },
      岗位管理: viaNav('岗位管理', '我的目标岗位'),
      我的简历: viaNav('我的简历', '我的简历'),
      岗位匹配: viaNav('岗位匹配', '岗位匹配'),
      'AI 面试题': viaNav('AI 面试题', 'AI 面试题'),
      模拟面试: viaNav('模拟面试', 'AI 模拟面试'),
      面试记录: viaNav('面试记录', '面试记录'),
      用量统计: viaNav('用量统计', '用量统计'),
      设置: async () => {
        await page.locator('.sidebar').getByRole('button', { name: '设置' }).click();
        await heading(page, '设置');
      },
      智能回答: async () => {
        await nav(page, '岗位管理').click();
        await page.getByRole('button', { name: '智能回答' }).first().click();
        await heading(page, '智能回答');
      },
      通知中心: async () => {
        await page.getByRole('button', { name: /^通知中心/ }).click();
        await page.getByRole('complementary', { name: '通知中心' }).getByText('1 条未读').waitFor();
      },
    };
    expect(await auditEach(page, views)).toEqual({});
    await page.keyboard.press('Escape');

    // Narrow: the sidebar collapses and search moves behind a button.
    await page.setViewportSize({ width: 740, height: 700 });
    await nav(page, '岗位管理').click();
    await page.getByRole('button', { name: '搜索', exact: true }).click();
    expect(await auditPage(page)).toEqual([]);
    await page.close();
  });

  it('finds nothing in any dialog; each takes focus, keeps Tab inside, closes on Escape and returns focus', async () => {
    const { page } = await seededUser();
    const dialog = page.getByRole('dialog');
    const findings: Record<string, string[]> = {};
    /** Opens a dialog by pressing `opener`, audits it, tabs round it and closes it with Escape. */
    const check = async (name: string, opener: ReturnType<Page['getByRole']>) => {
      await opener.focus();
      await page.keyboard.press('Enter');
      await dialog.waitFor();
      await expect.poll(() => focusInDialog(page)).toBe(true);
      expect(await dialog.getAttribute('aria-labelledby')).toBeTruthy();
      const found = await auditPage(page);
      if (found.length > 0) findings[name] = found;
      for (let i = 0; i < 25; i += 1) {
        await page.keyboard.press('Tab');
        expect(await focusInDialog(page), `${name}: Tab ${i + 1} left the dialog`).toBe(true);
      }
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
      await expect
        .poll(() => opener.evaluate((element) => element === document.activeElement), {
          message: `${name}: focus back on the opener`,
        })
        .toBe(true);
    };

    await nav(page, '岗位管理').click();
    await check('新建目标岗位', page.getByRole('button', { name: '新建目标岗位' }));
    await check('岗位详情', page.locator('.job-card').first());
    await nav(page, 'AI 面试题').click();
    await check('自己出题', page.getByRole('button', { name: '自己出题' }));
    await check('练习', page.locator('.question-row').first());
    await nav(page, '我的简历').click();
    await check('人工优化简历', page.getByRole('button', { name: '人工优化简历' }));
    await nav(page, '面试记录').click();
    await check('面试复盘', page.locator('.records-row').first());
    await page.locator('.sidebar').getByRole('button', { name: '设置' }).click();
    await check('编辑个人资料', page.getByRole('button', { name: '编辑个人资料' }));
    await check('使用偏好', page.getByRole('button', { name: '使用偏好' }));
    await check('隐私政策', page.getByRole('button', { name: '隐私政策' }));
    expect(findings).toEqual({});
    await page.close();
  });

  it('finds nothing in the interview dialogs and the resume preview', async () => {
    const { page } = await seededUser();
    const dialog = page.getByRole('dialog');
    const findings: Record<string, string[]> = {};
    const audit = async (name: string) => {
      await dialog.waitFor();
      await expect.poll(() => focusInDialog(page)).toBe(true);
      const found = await auditPage(page);
      if (found.length > 0) findings[name] = found;
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
    };

    await nav(page, '我的简历').click();
    const chooser = page.waitForEvent('filechooser');
    await page.locator('.resume-upload-button').click();
    await (
      await chooser
    ).setFiles({
      name: '陈晓-简历.pdf',
      mimeType: 'application/pdf',
      buffer: Buffer.from(buildPdf([resumeLikePage(1)])),
    });
    await page.getByRole('button', { name: '预览' }).click();
    await audit('简历预览');

    // Chromium here has no camera or microphone: the check fails into the permission dialog.
    await nav(page, '模拟面试').click();
    await page.getByRole('radio', { name: /语音面试/ }).click();
    await page.getByRole('button', { name: '检测麦克风与扬声器' }).click();
    await audit('需要设备权限');
    await page.getByRole('radio', { name: /对话面试/ }).click();
    await page.getByRole('button', { name: '开始模拟面试' }).click();
    await page.getByText('对话模拟面试进行中').waitFor();
    await page.getByRole('button', { name: '结束面试' }).click();
    await audit('结束本次模拟面试');
    await nav(page, '岗位管理').click();
    await audit('结束当前模拟面试');
    expect(await pageTitle(page)).toBe('模拟面试');
    expect(findings).toEqual({});
    await page.close();
  });

  it('keeps a failure in view inside the open dialog, and a success looks like one', async () => {
    const { page } = await seededUser();
    await nav(page, '我的简历').click();
    await page.getByRole('button', { name: '人工优化简历' }).click();
    const form = page.getByRole('dialog', { name: '人工优化简历' });
    await form.getByPlaceholder('请输入便于联系的手机号').fill('13800138000');
    await form.getByPlaceholder('请输入微信号').fill('   ');
    await form.getByRole('button', { name: '提交优化需求' }).click();
    // The message is drawn inside the dialog, not under its layer.
    await form.getByRole('alert').getByText('请填写联系微信').waitFor();
    expect(await form.locator('.optimization-label', { hasText: '联系微信' }).locator('.required-mark').count()).toBe(
      1,
    );
    await form.getByPlaceholder('请输入微信号').fill('chenxiao_pm');
    await form.getByPlaceholder('请描述目标岗位、当前问题和希望重点优化的内容…').fill('希望突出数据分析能力');
    await form.getByRole('button', { name: '提交优化需求' }).click();
    const status = page.getByRole('status').filter({ hasText: '提交成功，专业顾问将尽快联系你' });
    await status.waitFor();
    expect(await status.getByRole('button', { name: '重新加载' }).count()).toBe(0);
    expect(await page.getByRole('alert').count()).toBe(0);
    await page.close();
  });

  it('search is a combobox: arrows pick a result, Enter opens it, Escape clears', async () => {
    const { page } = await seededUser();
    const field = page.getByRole('combobox', { name: '全局搜索' });
    await field.focus();
    await page.keyboard.type('产品经理');
    await expect.poll(() => field.getAttribute('aria-expanded')).toBe('true');
    await page.keyboard.press('ArrowDown');
    const active = await field.getAttribute('aria-activedescendant');
    expect(await page.locator(`[id="${active}"]`).getAttribute('aria-selected')).toBe('true');
    await page.keyboard.press('Escape');
    expect(await field.inputValue()).toBe('');
    await page.keyboard.type('产品经理');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect.poll(() => pageTitle(page)).toBe('岗位管理');
    await page.close();
  });

  it('the skip link, the bell name and the notice panel by keyboard', async () => {
    const { page } = await seededUser();
    // The first Tab reaches the skip link; it lands on the page heading past the sidebar.
    expect(await tabTo(page, '跳到页面内容', { max: 1 })).toBe(1);
    await page.keyboard.press('Enter');
    expect(await focusedName(page)).toBe('首页');
    const bell = page.getByRole('button', { name: '通知中心，1 条未读' });
    await bell.focus();
    await page.keyboard.press('Enter');
    const panel = page.getByRole('complementary', { name: '通知中心' });
    await expect.poll(() => focusedName(page)).toBe('通知中心');
    expect(await panel.locator('.notice-row').first().textContent()).toContain('未读');
    await page.keyboard.press('Escape');
    await panel.waitFor({ state: 'detached' });
    await expect.poll(() => bell.evaluate((element) => element === document.activeElement)).toBe(true);
    await page.close();
  });
});
