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
import { byText, clickText, signInOnScreen, startBuiltInService, until } from '../support/host-app';
import type { RunningService } from '../support/service-process';

const run = promisify(execFile);

let service: RunningService;
let host: HostSession | undefined;
let folder: string;
let numbers = 0;

beforeAll(async () => {
  service = await startBuiltInService();
  folder = await mkdtemp(path.join(tmpdir(), 'lumora-host-resume-'));
});
afterAll(async () => {
  await service?.stop();
  await rm(folder, { recursive: true, force: true });
});
afterEach(async () => {
  await host?.stop();
  host = undefined;
});

async function openResumePage(session: HostSession): Promise<void> {
  numbers += 1;
  const mobile = `1371300${String(numbers).padStart(4, '0')}`;
  await signInOnScreen(session, service, mobile);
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
    const dialog = await waitFor(
      async () => (await windowsOf(session.hostPid)).windows.find((w) => w.title !== 'Lumora'),
      'the open-file dialog',
    );
    // The title is only in the UTF-8 property.
    expect((await run('xprop', ['-id', String(dialog.id), '_NET_WM_NAME'])).stdout).toContain('"选择简历文件"');
    await run(X11_WINDOW_TOOL, ['close-window', String(dialog.id)]);
    await waitFor(
      async () => ((await windowsOf(session.hostPid)).windows.length === 1 ? true : undefined),
      'the dialog to go',
    );
    await new Promise((resolve) => setTimeout(resolve, 1000));
    expect(await host.execute<number>(`return document.querySelectorAll('[role="alert"], .resume-busy').length;`)).toBe(
      0,
    );
    expect(
      await host.execute<string[]>(
        `return Array.from(document.querySelectorAll('.resume-file-name, .resume-file-actions button'), (el) => el.textContent.trim());`,
      ),
    ).toEqual(['现有简历文件', '上传文件']);
  });
});
