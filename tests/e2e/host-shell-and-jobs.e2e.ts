// The sign-in screen, the shell and the jobs page inside the real desktop window under X.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startHost, type HostSession } from '../support/host-driver';
import { ARTIFACTS_DIR } from '../support/paths';
import { SAMPLE_JD } from '../support/sample-jd';
import { byText, clickText, signInOnScreen, startBuiltInService, until } from '../support/host-app';
import type { RunningService } from '../support/service-process';

let service: RunningService;
let host: HostSession | undefined;
let numbers = 0;

beforeAll(async () => {
  service = await startBuiltInService();
});
afterAll(async () => { await service?.stop(); });
afterEach(async () => { await host?.stop(); host = undefined; });

async function signIn(session: HostSession): Promise<void> {
  numbers += 1;
  const mobile = `1370000${String(numbers).padStart(4, '0')}`;
  await signInOnScreen(session, service, mobile);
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
