// The sign-in screen, the shell and the jobs page inside the real desktop window under X.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startHost, waitFor, type HostSession } from '../support/host-driver';
import { ARTIFACTS_DIR } from '../support/paths';
import { SAMPLE_JD } from '../support/sample-jd';
import { readSmsCode, startService, type RunningService } from '../support/service-process';

// The host serves the interface built into it, which calls the service address fixed at build time.
const BUILT_IN_BASE = process.env.LUMORA_API_BASE ?? 'http://127.0.0.1:8765/api/app/';

let service: RunningService;
let host: HostSession | undefined;
let numbers = 0;

beforeAll(async () => {
  const port = Number(new URL(BUILT_IN_BASE).port);
  service = await startService(port).catch((error: Error) => {
    throw new Error(`the host tests need the service on ${BUILT_IN_BASE} (is the port taken?): ${error.message}`);
  });
});
afterAll(async () => { await service?.stop(); });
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

async function signIn(session: HostSession): Promise<void> {
  numbers += 1;
  const mobile = `1370000${String(numbers).padStart(4, '0')}`;
  await session.type('input[placeholder="请输入手机号"]', mobile);
  await session.click('.sign-in-code-button');
  await until(session, `document.querySelector('.sign-in-code-button').textContent.includes('秒后重试')`, 'the countdown');
  await session.type('input[placeholder="6 位验证码"]', await readSmsCode(service.dataDir, mobile));
  await session.click('.sign-in-agreement input');
  await session.click('.sign-in-submit');
  await until(session, `document.querySelector('.top-bar')`, 'the workspace');
}

describe('inside the desktop host', () => {
  it('signs in, and the window manager\'s close request on the workspace ends the process with status 0', async () => {
    host = await startHost();
    await signIn(host);
    expect(await host.text('.top-bar-title h1')).toBe('首页');
    await host.requestClose();
    expect(await host.waitForExit()).toBe(0);
  });

  it('creates a job from a pasted JD with AI recognition', async () => {
    host = await startHost();
    await signIn(host);
    await host.click('.sidebar button[title="岗位管理"]');
    await clickText(host, 'button', '新建岗位');
    // WebDriver types line breaks as the Enter key.
    await host.type('textarea[placeholder^="粘贴岗位职责"]', SAMPLE_JD.replaceAll('\n', '\uE007'));
    expect(await host.execute<string>(`return document.querySelector('textarea[placeholder^="粘贴岗位职责"]').value;`)).toBe(SAMPLE_JD);
    await clickText(host, '.job-form-actions button', 'AI 智能整理');
    await until(host, `document.querySelector('input[placeholder="例如：高级产品经理"]').value !== ''`, 'the recognised title');
    const title = await host.execute<string>(`return document.querySelector('input[placeholder="例如：高级产品经理"]').value;`);
    await clickText(host, '.job-form-actions button', '保存岗位');
    await until(host, `!document.querySelector('[role="dialog"]') && ${byText('.job-card-title', title)}`, 'the new job card');
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-jobs-page.png'), await host.screenshot());
    expect(await host.execute<number>(`return document.querySelectorAll('.job-card').length;`)).toBe(1);
  });
});
