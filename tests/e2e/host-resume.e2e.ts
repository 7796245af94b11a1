// The resume page inside the real desktop window under X: picking through the (scripted)
// open-file dialog, upload, and the PDF preview through the host's download command.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { startHost, waitFor, windowsOf, X11_WINDOW_TOOL, type HostSession } from '../support/host-driver';
import { ARTIFACTS_DIR } from '../support/paths';
import { buildPdf, resumeLikePage } from '../support/pdf-builder';
import { readSmsCode, startService, type RunningService } from '../support/service-process';

const run = promisify(execFile);

// The host serves the interface built into it, which calls the service address fixed at build time.
const BUILT_IN_BASE = process.env.LUMORA_API_BASE ?? 'http://127.0.0.1:8765/api/app/';

let service: RunningService;
let host: HostSession | undefined;
let folder: string;
let numbers = 0;

beforeAll(async () => {
  service = await startService(Number(new URL(BUILT_IN_BASE).port));
  folder = await mkdtemp(path.join(tmpdir(), 'lumora-host-resume-'));
});
afterAll(async () => {
  await service?.stop();
  await rm(folder, { recursive: true, force: true });
});
afterEach(async () => { await host?.stop(); host = undefined; });

const byText = (selector: string, text: string) =>
  `Array.from(document.querySelectorAll(${JSON.stringify(selector)})).find((el) => el.textContent.trim() === ${JSON.stringify(text)})`;

async function until(session: HostSession, condition: string, what: string, timeoutMs = 20_000): Promise<void> {
  await waitFor(async () => ((await session.execute<boolean>(`return Boolean(${condition});`)) ? true : undefined), what, timeoutMs);
}

async function clickText(session: HostSession, selector: string, text: string): Promise<void> {
  await until(session, byText(selector, text), `"${text}"`);
  await session.execute(`${byText(selector, text)}.click();`);
}

async function openResumePage(session: HostSession): Promise<void> {
  numbers += 1;
  const mobile = `1371300${String(numbers).padStart(4, '0')}`;
  await session.type('input[placeholder="请输入手机号"]', mobile);
  await session.click('.sign-in-code-button');
  await until(session, `document.querySelector('.sign-in-code-button').textContent.includes('秒后重试')`, 'the countdown');
  await session.type('input[placeholder="6 位验证码"]', await readSmsCode(service.dataDir, mobile));
  await session.click('.sign-in-agreement input');
  await session.click('.sign-in-submit');
  await until(session, `document.querySelector('.top-bar')`, 'the workspace');
  await session.click('.sidebar button[title="我的简历"]');
  await until(session, byText('.resume-file-name', '现有简历文件'), 'the empty file card');
}

describe('resume page inside the desktop host', () => {
  it('uploads the file picked in the open-file dialog and previews its pages through the host download', async () => {
    const picked = path.join(folder, '张伟 简历.pdf');
    await writeFile(picked, buildPdf([resumeLikePage(1), resumeLikePage(2)]));
    host = await startHost({ pickFile: picked });
    await openResumePage(host);
    await clickText(host, '.resume-upload-button', '上传文件');
    await until(host, byText('.resume-file-name', '张伟 简历.pdf'), 'the card of the uploaded file', 30_000);
    expect(await host.text('.resume-file-status')).toBe('解析状态：已上传，等待解析');

    await clickText(host, '.resume-file-actions button', '预览');
    const loaded = `Array.from(document.querySelectorAll('.resume-preview-page')).filter((img) => img.complete && img.naturalWidth > 0)`;
    await until(host, `${loaded}.length === 2`, 'two rendered pages', 45_000);
    expect(await host.execute<number[]>(`return ${loaded}.map((img) => img.naturalWidth);`)).toEqual([862, 862]);
    expect(await host.execute<number>(`return document.querySelectorAll('.resume-preview-failure').length;`)).toBe(0);
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-resume-preview.png'), await host.screenshot());
  });

  it('opens the real open-file dialog, and dismissing it does nothing', async () => {
    host = await startHost();
    await openResumePage(host);
    await clickText(host, '.resume-upload-button', '上传文件');
    const session = host;
    const dialog = await waitFor(async () => (await windowsOf(session.hostPid)).windows.find((w) => w.title !== 'Lumora'), 'the open-file dialog');
    // The title is only in the UTF-8 property.
    expect((await run('xprop', ['-id', String(dialog.id), '_NET_WM_NAME'])).stdout).toContain('"选择简历文件"');
    await run(X11_WINDOW_TOOL, ['close-window', String(dialog.id)]);
    await waitFor(async () => ((await windowsOf(session.hostPid)).windows.length === 1 ? true : undefined), 'the dialog to go');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    expect(await host.execute<number>(`return document.querySelectorAll('[role="alert"], .resume-busy').length;`)).toBe(0);
    expect(await host.execute<string[]>(`return Array.from(document.querySelectorAll('.resume-file-name, .resume-file-actions button'), (el) => el.textContent.trim());`))
      .toEqual(['现有简历文件', '上传文件']);
  });
});
