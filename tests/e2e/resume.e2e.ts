import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, recordRequests, nav } from '../support/app-page';
import { ARTIFACTS_DIR } from '../support/paths';
import { buildPdf, resumeLikePage } from '../support/pdf-builder';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

const LIMIT = 20_971_520;
const card = (page: Page) => page.locator('.resume-file-card');
const toast = (page: Page) => page.getByRole('alert');

async function openResumePage(page: Page) {
  await stack.signIn(page, freshMobile());
  await nav(page, '我的简历').click();
  await page.getByRole('heading', { name: '我的简历' }).waitFor();
}

/** Presses the upload button and answers the plain file chooser with the given file (or a file on disk). */
async function chooseFile(page: Page, name: string, mimeType: string, buffer: Buffer): Promise<void>;
async function chooseFile(page: Page, file: string): Promise<void>;
async function chooseFile(page: Page, nameOrPath: string, mimeType?: string, buffer?: Buffer) {
  const chooser = page.waitForEvent('filechooser');
  await card(page).locator('.resume-upload-button').click();
  await (await chooser).setFiles(buffer ? { name: nameOrPath, mimeType: mimeType!, buffer } : nameOrPath);
}

async function pngBytes(page: Page): Promise<Buffer> {
  const dataUrl = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 300;
    canvas.height = 420;
    const context = canvas.getContext('2d')!;
    context.fillStyle = '#f4f6ff';
    context.fillRect(0, 0, 300, 420);
    context.fillStyle = '#223';
    context.fillRect(20, 20, 200, 24);
    return canvas.toDataURL('image/png');
  });
  return Buffer.from(dataUrl.split(',')[1]!, 'base64');
}

/** Natural widths of the preview's pictures once all have loaded. */
async function loadedWidths(page: Page, count: number): Promise<number[]> {
  const pictures = page.getByRole('dialog').locator('img');
  await expect.poll(() => pictures.count(), { timeout: 20_000 }).toBe(count);
  await expect
    .poll(() => pictures.evaluateAll((all) => all.every((img) => (img as HTMLImageElement).complete)))
    .toBe(true);
  return pictures.evaluateAll((all) => all.map((img) => (img as HTMLImageElement).naturalWidth));
}

/** Removes the stored file behind the current record, as if the service had lost it. */
async function removeStoredFile(page: Page) {
  const fileUrl = await page.evaluate(async (base) => {
    const response = await fetch(`${base}resumes/`, {
      headers: { Authorization: `JWT ${localStorage.getItem('kavel.desktop.accessToken')}` },
    });
    return ((await response.json()) as { data: { file_url: string }[] }).data[0]!.file_url;
  }, stack.service.baseUrl);
  await rm(path.join(stack.service.dataDir, 'media', 'resumes', path.basename(fileUrl)));
}

describe('resume page', () => {
  it('uploads a PDF, shows its card and pages, then replaces it with a PNG and shows the picture', async () => {
    const page = await stack.openApp();
    const uploads = recordRequests(page, 'resumes/');
    await openResumePage(page);
    await card(page).getByText('现有简历文件').waitFor();
    await card(page).getByText('支持 PDF、PNG、JPG，最大 20MB').waitFor();
    expect(await card(page).getByRole('button').allTextContents()).toEqual(['上传文件']);

    const pdf = buildPdf([resumeLikePage(1), resumeLikePage(2), resumeLikePage(3, 5)]);
    await chooseFile(page, 'CV.PDF', 'application/pdf', Buffer.from(pdf));
    await card(page).getByRole('heading', { name: 'CV.PDF' }).waitFor();
    // Text was found in the file, yet only a smart fill completes the resume.
    await card(page).getByText('解析状态：已上传，等待解析').waitFor();
    expect(await card(page).getByRole('button').allTextContents()).toEqual(['预览', '解析并填充', '替换文件']);
    expect(uploads.filter((request) => request.method() === 'POST')).toHaveLength(1);
    const token = await page.evaluate(() => localStorage.getItem('kavel.desktop.accessToken')!);
    // The extension's case as written.
    expect(await stack.api<{ file_type: string }[]>(token, 'GET', 'resumes/')).toMatchObject([{ file_type: 'PDF' }]);

    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'resume-page-chromium.png') });

    // A preview closed while its file is still on the way, then opened again: only the second
    // rendering is shown, and each opening fetched the file anew.
    const fileGets: string[] = [];
    await page.route('**/media/resumes/*.pdf', async (route) => {
      fileGets.push(route.request().url());
      await new Promise((resolve) => setTimeout(resolve, 1500));
      await route.continue();
    });
    const dialog = page.getByRole('dialog');
    await card(page).getByRole('button', { name: '预览' }).click();
    await dialog.getByRole('heading', { name: 'CV.PDF' }).waitFor();
    await expect.poll(() => fileGets.length).toBeGreaterThan(0);
    const firstOpening = fileGets.length;
    await dialog.getByRole('button', { name: '关闭' }).click();
    await card(page).getByRole('button', { name: '预览' }).click();
    await expect.poll(() => fileGets.length).toBeGreaterThan(firstOpening);
    // 595 points at 1.45 pixels per point, fractions dropped.
    expect(await loadedWidths(page, 3)).toEqual([862, 862, 862]);
    await page.waitForTimeout(2000);
    expect(await dialog.locator('img').count()).toBe(3);
    await page.unroute('**/media/resumes/*.pdf');
    expect(await dialog.locator('img').evaluateAll((all) => all.map((img) => img.getAttribute('alt')))).toEqual([
      '简历第 1 页',
      '简历第 2 页',
      '简历第 3 页',
    ]);
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'resume-preview-pdf-chromium.png') });
    await dialog.getByRole('button', { name: '关闭' }).click();

    await chooseFile(page, 'photo.png', 'image/png', await pngBytes(page));
    await card(page).getByRole('heading', { name: 'photo.png' }).waitFor();
    await card(page).getByRole('button', { name: '预览' }).click();
    await dialog.getByRole('heading', { name: 'photo.png' }).waitFor();
    expect(await loadedWidths(page, 1)).toEqual([300]);
    expect(await dialog.locator('img').getAttribute('alt')).toBe('简历预览');
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'resume-preview-png-chromium.png') });
    await dialog.getByRole('button', { name: '关闭' }).click();

    // Only the latest resume is kept.
    const list = await stack.api<{ name: string }[]>(token, 'GET', 'resumes/');
    expect(list.map((record) => record.name)).toEqual(['photo.png']);
    await page.close();
  });

  it('refuses files by size, extension and content before posting, and accepts the same file again', async () => {
    const page = await stack.openApp();
    const uploads = recordRequests(page, 'resumes/');
    await openResumePage(page);
    const jpeg = Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 0x4a, 0x46, 0x49, 0x46]);
    // A large file goes to the chooser from disk: handing 20 MB over as a buffer is slow.
    const folder = await mkdtemp(path.join(tmpdir(), 'lumora-resume-'));
    const oversized = Buffer.alloc(LIMIT + 1, 0x20);
    oversized.write('%PDF-1.4');
    await writeFile(path.join(folder, 'big.pdf'), oversized);
    await chooseFile(page, path.join(folder, 'big.pdf'));
    await toast(page).getByText('简历文件不能超过 20MB').waitFor();
    await toast(page).getByRole('button', { name: '关闭提示' }).click();
    await rm(folder, { recursive: true, force: true });
    for (const [name, type, bytes, text] of [
      ['photo.jpeg', 'image/jpeg', jpeg, '文件格式不支持，只能上传 PDF、PNG、JPG'],
      ['fake.png', 'image/png', jpeg, '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件'],
      ['fake.png', 'image/png', jpeg, '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件'],
    ] as const) {
      await chooseFile(page, name, type, bytes);
      await toast(page).getByText(text).waitFor();
      await toast(page).getByRole('button', { name: '关闭提示' }).click();
    }
    expect(uploads.filter((request) => request.method() === 'POST')).toHaveLength(0);
    await card(page).getByText('现有简历文件').waitFor();
    await page.close();
  });

  it('shows why a preview cannot be shown: a missing PDF, a PDF the reader cannot open, a missing picture', async () => {
    const page = await stack.openApp();
    await openResumePage(page);
    const dialog = page.getByRole('dialog');
    const previewShows = async (text: string) => {
      await card(page).getByRole('button', { name: '预览' }).click();
      await dialog.locator('.resume-preview-failure', { hasText: text }).waitFor();
      await dialog.getByRole('button', { name: '关闭' }).click();
    };

    await chooseFile(page, 'gone.pdf', 'application/pdf', Buffer.from(buildPdf([resumeLikePage(1, 3)])));
    await card(page).getByRole('heading', { name: 'gone.pdf' }).waitFor();
    await removeStoredFile(page);
    await previewShows('无法加载简历文件：HTTP 404');

    // Passes the signature check but is no readable document.
    await chooseFile(page, 'broken.pdf', 'application/pdf', Buffer.from('%PDF-1.7\n<script>alert(1)</script>'));
    await card(page).getByRole('heading', { name: 'broken.pdf' }).waitFor();
    await card(page).getByRole('button', { name: '预览' }).click();
    const failure = dialog.locator('.resume-preview-failure');
    await failure.waitFor();
    expect((await failure.textContent())?.trim()).not.toBe('');
    expect(await dialog.locator('script').count()).toBe(0);
    await dialog.getByRole('button', { name: '关闭' }).click();

    await chooseFile(page, 'lost.png', 'image/png', await pngBytes(page));
    await card(page).getByRole('heading', { name: 'lost.png' }).waitFor();
    await removeStoredFile(page);
    await previewShows('图片加载失败，请检查文件是否仍然存在');
    await page.close();
  });
});
