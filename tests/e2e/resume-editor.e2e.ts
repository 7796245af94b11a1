import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page, Request } from 'playwright-core';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, recordRequests, nav, pressTwice } from '../support/app-page';
import { ARTIFACTS_DIR, REPO_ROOT } from '../support/paths';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

const RESUME_PDF = path.join(REPO_ROOT, 'service', 'ai', 'tests', 'fixtures', 'resume.pdf');

const moduleFrame = (page: Page, key: string) => page.locator(`section[data-module="${key}"]`);
const status = (page: Page) => page.getByTestId('save-status');
const saves = (page: Page) => recordRequests(page, /^resumes\/(create-online|\d+\/update-profile)\/$/);
const body = (request: Request) => (request.postDataJSON() as { parsed_data: Record<string, unknown> }).parsed_data;

/** A new user signed in through the screen, on the resume page with its embedded editor; dialogs answered yes and recorded. */
async function openEditor() {
  const page = await stack.openApp({ handleDialogs: false });
  const prompts: string[] = [];
  page.on('dialog', (dialog) => {
    prompts.push(dialog.message());
    void dialog.accept();
  });
  await stack.signIn(page, freshMobile());
  const token = (await page.evaluate(() => localStorage.getItem('kavel.desktop.accessToken')))!;
  await showEditor(page);
  return { page, prompts, token };
}

async function showEditor(page: Page) {
  await nav(page, '我的简历').click();
  await page.getByRole('heading', { name: '在线编辑简历' }).waitFor();
}

type StoredResume = { parsed_data: Record<string, unknown>; status?: string };

/** Holds the matching requests until released, to put two saves in flight at once. */
async function holdRequests(page: Page, glob: string) {
  let release!: () => void;
  const gate = new Promise<void>((resolve) => {
    release = resolve;
  });
  let held = 0;
  await page.route(glob, async (route) => {
    held += 1;
    await gate;
    await route.fallback();
  });
  return { release, held: () => held };
}

async function upload(token: string, name: string, bytes: Buffer, type: string): Promise<void> {
  const form = new FormData();
  form.append('file', new Blob([new Uint8Array(bytes)], { type }), name);
  form.append('name', name);
  const response = await fetch(`${stack.service.baseUrl}resumes/`, {
    method: 'POST',
    headers: { Authorization: `JWT ${token}` },
    body: form,
  });
  expect(response.ok, await response.clone().text()).toBe(true);
}

async function pngBytes(page: Page, width: number, height: number): Promise<Buffer> {
  const dataUrl = await page.evaluate(
    ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w!;
      canvas.height = h!;
      const context = canvas.getContext('2d')!;
      context.fillStyle = '#3366cc';
      context.fillRect(0, 0, w!, h!);
      return canvas.toDataURL('image/png');
    },
    [width, height],
  );
  return Buffer.from(dataUrl.split(',')[1]!, 'base64');
}

describe('online resume editor', () => {
  it('saves once after a burst of typing, never on opening, and a new user gets exactly one resume', async () => {
    const { page, token } = await openEditor();
    const requests = saves(page);
    await page.getByText('资料完整度 31%').waitFor(); // the signed-in mobile and four blank entry lists
    await page.waitForTimeout(1200);
    expect(requests).toHaveLength(0);
    await expect(status(page).textContent()).resolves.toBe('所有内容实时保存');

    // The first save (a creation) is held; a manual save made meanwhile must update, not create again.
    const hold = await holdRequests(page, '**/resumes/create-online/');
    const name = page.getByPlaceholder('请输入姓名');
    await name.pressSequentially('李雷', { delay: 100 });
    await expect.poll(hold.held).toBe(1);
    await status(page).getByText('正在保存…').waitFor();
    await page.getByPlaceholder('请输入电子邮箱').fill('lilei@example.com');
    await page.getByRole('button', { name: '保存', exact: true }).click();
    await page.getByRole('button', { name: '保存中…' }).waitFor();
    hold.release();
    await status(page)
      .getByText(/^手动保存成功 \d{2}:\d{2}$/)
      .waitFor();
    await page.unroute('**/resumes/create-online/');

    expect(requests.map((r) => new URL(r.url()).pathname.replace(/.*\/api\/app\//, ''))).toEqual([
      'resumes/create-online/',
      expect.stringMatching(/^resumes\/\d+\/update-profile\/$/),
    ]);
    expect(body(requests[0]!)).toMatchObject({ name: '李雷', email: '' });
    const stored = await stack.api<StoredResume[]>(token, 'GET', 'resumes/');
    expect(stored).toHaveLength(1);
    expect(stored[0]!.parsed_data).toMatchObject({ name: '李雷', email: 'lilei@example.com' });
    // Every member of the profile, in the editor's order.
    expect(Object.keys(body(requests[1]!))).toEqual([
      'name',
      'mobile',
      'email',
      'gender',
      'birthdate',
      'work_years',
      'avatar',
      'target_title',
      'intended_city',
      'expected_salary',
      'available_date',
      'education',
      'work',
      'internship',
      'projects',
      'honors',
      'summary',
      'custom_fields',
      'module_settings',
      'module_collapsed',
      'module_order',
    ]);

    // Ten changes 100 ms apart: one save, after the last.
    const before = requests.length;
    await page.getByPlaceholder('请输入期望薪资').pressSequentially('20K-30K面议', { delay: 100 });
    await status(page)
      .getByText(/^已自动保存 /)
      .waitFor();
    await page.waitForTimeout(1000);
    expect(requests.length - before).toBe(1);
    expect(body(requests.at(-1)!)).toMatchObject({ expected_salary: '20K-30K面议' });
    await page.close();
  });

  it('keeps typing made just before leaving the page, and typing made while a save is still running', async () => {
    const { page, token } = await openEditor();
    const requests = saves(page);
    await page.getByPlaceholder('请输入姓名').fill('韩梅梅');
    await page.getByPlaceholder('请输入求职岗位').fill('产品经理');
    await nav(page, '首页').click(); // well inside the 800 ms
    await expect.poll(() => requests.length).toBe(1);
    await expect
      .poll(async () => (await stack.api<StoredResume[]>(token, 'GET', 'resumes/'))[0]?.parsed_data)
      .toMatchObject({ name: '韩梅梅', target_title: '产品经理' });

    await nav(page, '我的简历').click();
    const city = page.getByPlaceholder('请输入意向城市');
    await expect.poll(() => page.getByPlaceholder('请输入姓名').inputValue()).toBe('韩梅梅');
    // The save is held; typing goes on. The reload after it re-creates the page (this user has no
    // jobs, so the shell shows its loading view): the new editor must still hold the later typing.
    const hold = await holdRequests(page, '**/update-profile/');
    await city.fill('杭州');
    await expect.poll(hold.held).toBe(1);
    await city.fill('杭州市');
    hold.release();
    await page.unroute('**/update-profile/');
    await status(page)
      .getByText(/^已自动保存 /)
      .waitFor();
    await expect.poll(() => page.getByPlaceholder('请输入意向城市').inputValue()).toBe('杭州市');
    await expect
      .poll(async () => (await stack.api<StoredResume[]>(token, 'GET', 'resumes/'))[0]?.parsed_data)
      .toMatchObject({ intended_city: '杭州市' });
    await page.close();
  });

  it('moves, folds and switches modules, edits custom fields, tags and entries', async () => {
    const { page, prompts } = await openEditor();
    const requests = saves(page);
    const order = () =>
      page.locator('section[data-module]').evaluateAll((all) => all.map((s) => s.getAttribute('data-module')));
    expect(await order()).toEqual([
      'target',
      'basic',
      'education',
      'summary',
      'work',
      'internship',
      'projects',
      'honors',
    ]);
    expect(await moduleFrame(page, 'target').getByRole('button', { name: '上移' }).isDisabled()).toBe(true);
    expect(await moduleFrame(page, 'honors').getByRole('button', { name: '下移' }).isDisabled()).toBe(true);
    await moduleFrame(page, 'target').getByRole('button', { name: '下移' }).click();
    expect((await order()).slice(0, 3)).toEqual(['basic', 'target', 'education']);

    // Fold, then switch off and on: still folded, fold disabled while off; the meter drops one item at once.
    const summary = moduleFrame(page, 'summary');
    await summary.getByRole('button', { name: '收起' }).click();
    expect(await summary.locator('textarea').count()).toBe(0);
    await page.getByText('资料完整度 31%').waitFor();
    await summary.getByRole('switch').click();
    await page.getByText('资料完整度 33%').waitFor(); // 5 of 15
    expect(await summary.getByRole('button', { name: '展开' }).isDisabled()).toBe(true);
    await summary.getByRole('switch').click();
    expect(await summary.getByRole('button', { name: '展开' }).isEnabled()).toBe(true);

    // Custom fields.
    const basic = moduleFrame(page, 'basic');
    await basic.getByRole('button', { name: '添加自定义字段' }).click();
    await basic.getByRole('button', { name: '添加自定义字段' }).click();
    await basic.getByPlaceholder('自定义标题').first().fill('个人博客');
    await basic.getByPlaceholder('请输入内容').first().fill('https://blog.example.com');
    await basic.getByTestId('custom-field').nth(1).getByRole('button', { name: '删除' }).click();
    expect(prompts.at(-1)).toBe('确定删除这个自定义字段吗？删除后无法恢复。');
    expect(await basic.getByTestId('custom-field').count()).toBe(1);

    // Tags: Enter or the button adds, a duplicate adds nothing, the input is cleared either way.
    const honors = moduleFrame(page, 'honors');
    const tagInput = honors.getByPlaceholder('例如：英语六级、PMP、一等奖学金');
    await tagInput.fill(' 英语六级 ');
    await tagInput.press('Enter');
    await tagInput.fill('PMP');
    await honors.getByRole('button', { name: '添加' }).click();
    await tagInput.fill('PMP');
    await tagInput.press('Enter');
    expect(await tagInput.inputValue()).toBe('');
    expect(await honors.locator('.editor-tag').allTextContents()).toEqual(['英语六级×', 'PMP×']);
    await honors.getByRole('button', { name: '删除PMP' }).click();
    expect(prompts.at(-1)).toBe('确定删除“PMP”吗？删除后无法恢复。');

    // Entries: the only one has no 删除; a second brings it back for both.
    const work = moduleFrame(page, 'work');
    expect(await work.getByRole('button', { name: '删除' }).count()).toBe(0);
    await work.getByRole('button', { name: '新增工作经历' }).click();
    expect(await work.getByRole('button', { name: '删除' }).count()).toBe(2);
    await work.getByTestId('work-entry').nth(1).getByPlaceholder('请输入公司名称').fill('远山科技');
    await work.getByTestId('work-entry').nth(0).getByRole('button', { name: '删除' }).click();
    expect(prompts.at(-1)).toBe('确定删除第 1 条工作经历吗？删除后无法恢复。');
    await work.getByText('工作经历 1').waitFor();
    expect(await work.getByRole('button', { name: '删除' }).count()).toBe(0);
    expect(await work.getByPlaceholder('请输入公司名称').inputValue()).toBe('远山科技');

    await status(page)
      .getByText(/^已自动保存 /)
      .waitFor();
    await expect.poll(() => body(requests.at(-1)!).work).toHaveLength(1);
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'resume-editor-chromium.png'), fullPage: true });
    const saved = body(requests.at(-1)!);
    expect(saved).toMatchObject({
      module_order: ['basic', 'target', 'education', 'summary', 'work', 'internship', 'projects', 'honors'],
      module_collapsed: { summary: true, basic: false },
      module_settings: { summary: true },
      custom_fields: [{ title: '个人博客', value: 'https://blog.example.com' }],
      honors: ['英语六级'],
      work: [{ name: '远山科技' }],
    });
    await page.close();
  });

  it('rewrites a text with AI only when the user takes the suggestion; downscales the photo', async () => {
    const { page } = await openEditor();
    const summary = moduleFrame(page, 'summary');
    const box = summary.locator('textarea');
    const button = summary.getByRole('button', { name: 'AI 一键优化' });
    expect(await button.isDisabled()).toBe(true);
    await box.fill('我负责过订单系统的开发。我们优化了接口性能。');
    await button.click();
    const panel = summary.locator('.editor-suggestion');
    await panel.getByText('AI 优化建议').waitFor();
    // The first save creates this user's resume; the editor goes on as it was, panel and focus kept.
    await status(page)
      .getByText(/^已自动保存 /)
      .waitFor();
    expect(await panel.count()).toBe(1);
    expect(await button.evaluate((element) => element === document.activeElement)).toBe(true);
    const suggestion = (await panel.locator('.editor-suggestion-text').textContent())!;
    expect(suggestion.trim()).not.toBe('');
    expect(await box.inputValue()).toBe('我负责过订单系统的开发。我们优化了接口性能。');
    await panel.getByRole('button', { name: '一键填充' }).click();
    expect(await box.inputValue()).toBe(suggestion);
    expect(await panel.count()).toBe(0);

    // Leaving box, button and panel closes the panel.
    await button.click();
    await panel.waitFor();
    await page.getByPlaceholder('请输入姓名').focus();
    await panel.waitFor({ state: 'detached' });

    // A large picture is stored as a JPEG of at most 480 px; a file that is no picture changes nothing.
    const requests = saves(page);
    const input = page.getByTestId('photo-input');
    await input.setInputFiles({ name: 'broken.png', mimeType: 'image/png', buffer: Buffer.from('not a picture') });
    await page.waitForTimeout(1200);
    expect(await page.getByAltText('简历头像').count()).toBe(0);
    // The autosave of the text taken over above may land meanwhile; none carries a photo.
    const avatars = () => requests.map((request) => String(body(request).avatar));
    expect(avatars().every((avatar) => avatar === '')).toBe(true);
    await input.setInputFiles({ name: 'photo.png', mimeType: 'image/png', buffer: await pngBytes(page, 1600, 1200) });
    await page.getByAltText('简历头像').waitFor();
    await expect.poll(() => avatars().at(-1)).not.toBe('');
    const avatar = avatars().at(-1)!;
    expect(avatar.startsWith('data:image/jpeg;base64,')).toBe(true);
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    }, avatar);
    expect(size).toEqual([480, 360]);
    await page.close();
  });

  it('fills from the uploaded PDF in the editor and on the page; a picture still waiting for OCR fails clearly', async () => {
    const { page, token } = await openEditor();
    // The service reads this text PDF at once and marks it complete; the page offers its fill only
    // for "uploaded" resumes, so the list shows the record as uploaded.
    await page.route('**/api/app/resumes/', async (route) => {
      if (route.request().method() !== 'GET') return route.fallback();
      const response = await route.fetch();
      const envelope = (await response.json()) as { data: StoredResume[] };
      envelope.data = envelope.data.map((r) => ({ ...r, status: 'uploaded' }));
      await route.fulfill({ response, json: envelope });
    });
    await upload(token, '张伟的简历.pdf', await readFile(RESUME_PDF), 'application/pdf');
    await page.reload();
    await showEditor(page);
    const requests = saves(page);
    const fills = recordRequests(page, 'resumes/smart-fill/');
    await page.getByPlaceholder('请输入姓名').fill('张三丰');
    await status(page)
      .getByText(/^已自动保存 /)
      .waitFor();
    // Both fills run once on a double click.
    await pressTwice(page.getByRole('button', { name: '从已上传简历 AI 填充' }));
    await status(page).getByText('AI 填充完成，正在自动保存…').waitFor();
    expect(fills).toHaveLength(1);
    expect(await page.getByPlaceholder('请输入姓名').inputValue()).toBe('张伟');
    expect(await moduleFrame(page, 'education').getByPlaceholder('请输入学校名称').inputValue()).toBe('北京邮电大学');
    expect(await moduleFrame(page, 'work').getByPlaceholder('请输入公司名称').inputValue()).toBe('美团');
    await status(page)
      .getByText(/^已自动保存 /)
      .waitFor();
    expect(body(requests.at(-1)!)).toMatchObject({
      name: '张伟',
      target_title: 'Java开发工程师',
      email: 'zhangwei@example.com',
    });

    // The page's fill puts the answer into the stored profile and rebuilds the editor from it; what
    // a file cannot hold (module order, switches, custom fields) stays.
    const before = requests.length;
    await pressTwice(page.getByRole('button', { name: '解析并填充' }));
    await expect.poll(() => requests.length).toBe(before + 1);
    await page.getByRole('status').waitFor({ state: 'detached' });
    await status(page).getByText('所有内容实时保存').waitFor();
    const sent = requests.at(-1)!.postDataJSON() as { parsed_data: Record<string, unknown>; parsed_text: string };
    expect(sent.parsed_data).toMatchObject({ name: '张伟' });
    expect(sent.parsed_data).toHaveProperty('module_order');
    expect(sent.parsed_text).toContain('北京邮电大学');
    expect(await page.getByPlaceholder('请输入姓名').inputValue()).toBe('张伟');
    await page.waitForTimeout(1200);
    expect(requests.length).toBe(before + 1); // the rebuilt editor saves nothing by itself
    expect(fills).toHaveLength(2);

    // A picture resume whose text is not there (yet): both entry points say why.
    await upload(token, 'photo.png', await pngBytes(page, 64, 64), 'image/png');
    await page.reload();
    await showEditor(page);
    await page.getByRole('button', { name: '从已上传简历 AI 填充' }).click();
    await page
      .getByRole('alert')
      .getByText('解析并填充失败：没有读取到足够的简历文字，请确认文件清晰且包含可识别文字')
      .waitFor();
    await page.getByRole('button', { name: '解析并填充' }).click();
    await page
      .getByRole('alert')
      .getByText('解析并填充失败：PNG/JPG 图片需要 OCR 服务识别，当前文件尚未返回有效文字')
      .waitFor();
    await page.close();
  });
});
