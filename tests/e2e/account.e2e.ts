import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Dialog, Page } from 'playwright-core';
import path from 'node:path';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, pageTitle, recordRequests, nav, statValue } from '../support/app-page';
import { adminCommand } from '../support/admin-command';
import { seedFinishedInterview, seedJob } from '../support/interview-seed';
import { SAMPLE_JD } from '../support/sample-jd';
import { ARTIFACTS_DIR } from '../support/paths';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

const dot = (page: Page) => page.getByTestId('notice-dot');

/** Answers every browser box with the next of `answers` (true = accept), recording the texts. */
function answerDialogs(page: Page, answers: boolean[]): string[] {
  const texts: string[] = [];
  page.on('dialog', (dialog: Dialog) => {
    texts.push(dialog.message());
    void ((answers.shift() ?? true) ? dialog.accept() : dialog.dismiss());
  });
  return texts;
}

describe('notice centre', () => {
  it('lists a published notice with the dot, clears unread on opening and removes it on delete', async () => {
    const mobile = freshMobile();
    const token = await stack.apiToken(mobile);
    await adminCommand(
      stack.service.dataDir,
      'notify',
      '--mobile',
      mobile,
      '--title',
      '简历模板已更新',
      '--content',
      '新增三套简历模板。\n可在“我的简历”中使用。',
      '--type',
      '系统公告',
    );

    const page = await stack.openApp();
    await stack.enterAs(page, token);
    await dot(page).waitFor();
    await page.getByRole('button', { name: '通知中心' }).click();
    const panel = page.getByRole('complementary', { name: '通知中心' });
    await panel.getByText('1 条未读').waitFor();
    const row = panel.locator('.notice-row', { hasText: '简历模板已更新' });
    expect(await row.locator('.notice-row-dot-unread').count()).toBe(1);
    await row.click();

    await panel.getByRole('heading', { name: '简历模板已更新' }).waitFor();
    await panel.getByText('系统公告').waitFor();
    expect(await panel.locator('.notice-detail-content').innerText()).toBe(
      '新增三套简历模板。\n可在“我的简历”中使用。',
    );
    await panel.getByText('0 条未读').waitFor();
    await dot(page).waitFor({ state: 'detached' });
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'notice-detail-chromium.png') });

    await panel.getByRole('button', { name: '← 返回通知列表' }).click();
    expect(await row.locator('.notice-row-dot-unread').count()).toBe(0);
    // Closing forgets the open notice: the panel reopens on the list.
    await row.click();
    await panel.getByRole('button', { name: '删除通知' }).waitFor();
    await panel.getByRole('button', { name: '关闭通知中心' }).click();
    await page.getByRole('button', { name: '通知中心' }).click();
    await row.waitFor();
    await row.click();
    await panel.getByRole('button', { name: '删除通知' }).click();
    await panel.getByText('暂无通知').waitFor();
    expect(await stack.api<unknown[]>(token, 'GET', 'notices/')).toHaveLength(0);
    await page.close();
  });
});

describe('notices published while the window is open', () => {
  it('are listed when the panel opens, and fetched again a few minutes later without any save', async () => {
    const mobile = freshMobile();
    const token = await stack.apiToken(mobile);
    const page = await stack.openApp({ clock: true });
    const fetches = recordRequests(page, 'notices/');
    await stack.enterAs(page, token);
    await page.getByRole('button', { name: '通知中心' }).waitFor();
    const notify = (title: string) =>
      adminCommand(
        stack.service.dataDir,
        'notify',
        '--mobile',
        mobile,
        '--title',
        title,
        '--content',
        '内容',
        '--type',
        '系统公告',
      );

    await notify('面试题库已扩充');
    await page.getByRole('button', { name: '通知中心' }).click();
    const panel = page.getByRole('complementary', { name: '通知中心' });
    await panel.locator('.notice-row', { hasText: '面试题库已扩充' }).waitFor();
    await panel.getByRole('button', { name: '关闭通知中心' }).click();

    // With the panel closed, the list is fetched again on the timer alone.
    await notify('模拟面试新增岗位');
    const before = fetches.length;
    // Due three minutes after the panel's fetch; the timer looks once a minute.
    await page.clock.runFor(4 * 60 * 1000);
    await expect.poll(() => fetches.length).toBeGreaterThan(before);
    await page.getByRole('button', { name: '通知中心' }).click();
    await panel.getByText('2 条未读').waitFor();
    await page.close();
  });
});

describe('usage page', () => {
  it('shows the service ledger per feature', async () => {
    const token = await stack.apiToken(freshMobile());
    await stack.api(token, 'POST', 'jobs/recognize-jd/', { jd_text: SAMPLE_JD });
    const page = await stack.openApp();
    await stack.enterAs(page, token);
    await nav(page, '用量统计').click();
    await page.getByText('功能 Token 用量分布').waitFor();
    expect(await statValue(page, 'Token 总用量').textContent()).toMatch(/^[1-9][\d,]*$/);
    expect(await statValue(page, '调用来源').textContent()).toBe('1');
    const bar = page.locator('.usage-bars li', { hasText: 'JD智能整理' });
    expect(await bar.locator('.usage-bar-value').textContent()).toMatch(/^[1-9][\d,]*$/);
    await page.getByText(/^合计 [1-9][\d,]* Token$/).waitFor();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'usage-chromium.png') });
    await page.close();
  });

  it('falls back to the user own records when the figures cannot be had', async () => {
    const token = await stack.apiToken(freshMobile());
    const job = await seedJob(stack, token);
    await stack.api(token, 'POST', 'questions/generate/', { job, category: 'professional', count: 3 });
    await seedFinishedInterview(stack, token, job, { seconds: 125 });
    await stack.api(token, 'POST', 'interviews/', { job, interview_type: 'text' }); // open: counts nowhere

    const page = await stack.openApp();
    await page.route(/\/analyses\/token-usage\/$/, (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: '{"msg":"统计服务不可用"}' }),
    );
    await stack.enterAs(page, token);
    await nav(page, '用量统计').click();
    await page.getByText('真实功能调用分布').waitFor();
    expect(await statValue(page, 'AI 业务记录').textContent()).toBe('4');
    expect(await statValue(page, '模拟面试时长').textContent()).toBe('2分5秒');
    expect(await statValue(page, '面试次数').textContent()).toBe('1');
    expect(await statValue(page, '调用来源').textContent()).toBe('2');
    const bars = page.locator('.usage-bars li');
    expect(await bars.allInnerTexts()).toEqual([
      expect.stringMatching(/生成面试题[\s\S]*3 次/),
      expect.stringMatching(/面试复盘[\s\S]*1 次/),
    ]);
    await page.getByText('14天前').waitFor();
    await page.getByText('合计 0 Token').waitFor();
    // The failure of the first request is not shown.
    expect(await page.getByText('统计服务不可用').count()).toBe(0);
    await page.close();
  });
});

describe('profile page', () => {
  it('saves the profile, sends feedback to the administrators, stores preferences and shows an agreement', async () => {
    const mobile = freshMobile();
    const page = await stack.openApp({ handleDialogs: false });
    const messages = answerDialogs(page, []);
    const updates = recordRequests(page, 'update_wxuser_info/');
    await stack.signIn(page, mobile);
    await nav(page, '设置').click();
    await page.locator('.profile-card').getByText(mobile).waitFor();

    await page.getByRole('button', { name: '编辑个人资料' }).click();
    const form = page.getByRole('dialog');
    await form.getByPlaceholder('请输入昵称').fill('   ');
    expect(await form.getByRole('button', { name: '保存个人资料' }).isDisabled()).toBe(true);
    await form.getByPlaceholder('请输入昵称').fill('林小满');
    await form.locator('select').selectOption({ label: '女' });
    await form.getByPlaceholder('所在城市').fill('杭州');
    await form.getByRole('button', { name: '保存个人资料' }).click();
    await form.waitFor({ state: 'detached' });
    expect(updates[0]!.postDataJSON()).toMatchObject({ nickname: '林小满', gender: 2, city: '杭州' });
    await page.locator('.profile-card').getByRole('heading', { name: '林小满' }).waitFor();
    expect(await page.locator('.profile-avatar').textContent()).toBe('林');
    const stored = JSON.parse((await page.evaluate(() => localStorage.getItem('kavel.desktop.user')))!) as Record<
      string,
      unknown
    >;
    expect(stored).toMatchObject({ nickname: '林小满', mobile });

    const feedback = page.getByPlaceholder('请详细描述建议或问题，至少输入 5 个字…');
    const send = page.getByRole('button', { name: '提交反馈' });
    await feedback.fill('  四个字符  ');
    expect(await send.isDisabled()).toBe(true);
    await feedback.fill('希望增加深色模式');
    await send.click();
    await expect.poll(() => messages).toContain('反馈已提交，管理员回复将通过通知送达');
    expect(await feedback.inputValue()).toBe('');
    expect(await adminCommand(stack.service.dataDir, 'feedbacks')).toContain('希望增加深色模式');

    await page.locator('.profile-setting', { hasText: '使用偏好' }).click();
    const preferences = page.getByRole('dialog');
    await preferences.getByRole('heading', { name: '使用偏好' }).waitFor();
    await preferences.getByRole('switch', { name: '自动播放面试官语音' }).uncheck();
    expect(await page.evaluate(() => localStorage.getItem('kavel.autoVoice'))).toBe('false');
    await preferences.getByRole('switch', { name: '接收应用内通知' }).uncheck();
    expect(await page.evaluate(() => localStorage.getItem('kavel.notifications'))).toBe('false');
    await preferences.getByRole('button', { name: '关闭' }).click();
    await page.locator('.profile-setting', { hasText: '使用偏好' }).click();
    expect(await preferences.getByRole('switch', { name: '自动播放面试官语音' }).isChecked()).toBe(false);
    expect(await preferences.getByRole('switch', { name: '操作振动反馈' }).isChecked()).toBe(true);
    await preferences.getByRole('button', { name: '关闭' }).click();

    await page.locator('.profile-setting', { hasText: '隐私政策' }).click();
    const agreement = page.getByRole('dialog');
    await agreement.locator('.profile-agreement').waitFor();
    expect((await agreement.locator('.dialog-title').textContent())!.length).toBeGreaterThan(0);
    expect((await agreement.locator('.profile-agreement').textContent())!.length).toBeGreaterThan(20);
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'profile-agreement-chromium.png') });
    await page.mouse.click(5, 5); // a press outside the box closes it
    await agreement.waitFor({ state: 'detached' });
    await page.close();
  });

  it('removes the account only after the question is answered yes, returning to sign-in', async () => {
    const mobile = freshMobile();
    const token = await stack.apiToken(mobile);
    const page = await stack.openApp({ handleDialogs: false });
    const prompts = answerDialogs(page, [false, true]);
    const removals = recordRequests(page, 'delete_account/');
    await stack.enterAs(page, token);
    await nav(page, '设置').click();
    await page.locator('.profile-setting', { hasText: '注销用户' }).click();
    await expect.poll(() => prompts).toEqual(['注销后账号及相关数据将被删除，确定继续吗？']);
    expect(removals).toHaveLength(0);
    expect(await pageTitle(page)).toBe('');

    await page.locator('.profile-setting', { hasText: '注销用户' }).click();
    await page.getByPlaceholder('请输入手机号').waitFor();
    expect(removals[0]!.postDataJSON()).toEqual({ confirmation: 'DELETE' });
    expect(await page.evaluate(() => localStorage.getItem('kavel.desktop.accessToken'))).toBeNull();
    await page.close();
  });
});
