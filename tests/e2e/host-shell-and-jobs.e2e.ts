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
afterAll(async () => {
  await service?.stop();
});
afterEach(async () => {
  await host?.stop();
  host = undefined;
});

async function signIn(session: HostSession): Promise<void> {
  numbers += 1;
  const mobile = `1370000${String(numbers).padStart(4, '0')}`;
  await signInOnScreen(session, service, mobile);
}

describe('inside the desktop host', () => {
  it("signs in, and the window manager's close request on the workspace ends the process with status 0", async () => {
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
    expect(
      await host.execute<string>(`return document.querySelector('textarea[placeholder^="粘贴岗位职责"]').value;`),
    ).toBe(SAMPLE_JD);
    await clickText(host, '.job-form-actions button', 'AI 智能整理');
    await until(
      host,
      `document.querySelector('input[placeholder="例如：高级产品经理"]').value !== ''`,
      'the recognised title',
    );
    const title = await host.execute<string>(
      `return document.querySelector('input[placeholder="例如：高级产品经理"]').value;`,
    );
    await clickText(host, '.job-form-actions button', '保存岗位');
    await until(
      host,
      `!document.querySelector('[role="dialog"]') && ${byText('.job-card-title', title)}`,
      'the new job card',
    );
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-jobs-page.png'), await host.screenshot());
    expect(await host.execute<number>(`return document.querySelectorAll('.job-card').length;`)).toBe(1);
  });

  it('recognises once on a double click, counts the JD, and opens each page at its top', async () => {
    host = await startHost();
    numbers += 1;
    const token = await signInOnScreen(host, service, `1370000${String(numbers).padStart(4, '0')}`);
    await host.click('.sidebar button[title="岗位管理"]');
    await clickText(host, 'button', '新建岗位');
    await host.type('textarea[placeholder^="粘贴岗位职责"]', SAMPLE_JD.replaceAll('\n', '\uE007'));
    await until(host, byText('.job-field-counter', `${Array.from(SAMPLE_JD).length}/20000`), 'the counter');
    const usage = async () => {
      const response = await fetch(`${service.baseUrl}analyses/token-usage/`, {
        headers: { authorization: `JWT ${token}` },
      });
      const items = ((await response.json()) as { data: { items: { source: string; total: number }[] } }).data.items;
      return items.find((item) => item.source === 'jd_organize')?.total ?? 0;
    };
    // Two presses before the page can draw its busy state: one recognition, charged once.
    await host.execute(
      `const b = ${byText('.job-form-actions button', 'AI 智能整理')}; b.click(); b.click(); return null;`,
    );
    await until(
      host,
      `document.querySelector('input[placeholder="例如：高级产品经理"]').value !== ''`,
      'the recognised title',
    );
    await until(host, byText('.job-form-actions button', 'AI 智能整理'), 'the form idle again');
    const once = await usage();
    expect(once).toBeGreaterThan(0);
    await fetch(`${service.baseUrl}jobs/recognize-jd/`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', authorization: `JWT ${token}` },
      body: JSON.stringify({ jd_text: SAMPLE_JD }),
    });
    expect(await usage()).toBe(once * 2);
    await clickText(host, '.job-form-actions button', '保存岗位');
    await until(
      host,
      `!document.querySelector('[role="dialog"]') && document.querySelector('.job-card')`,
      'the new job card',
    );

    // A long list scrolled to its end; the next page opens at its top.
    for (let i = 0; i < 12; i += 1) {
      await fetch(`${service.baseUrl}jobs/`, {
        method: 'POST',
        headers: { 'content-type': 'application/json', authorization: `JWT ${token}` },
        body: JSON.stringify({ title: `岗位${i}`, jd_text: 'JD', source: 'paste' }),
      });
    }
    await host.navigate('/');
    await host.waitForRoot();
    await host.click('.sidebar button[title="岗位管理"]');
    await until(host, `document.querySelectorAll('.job-card').length === 13`, 'the long list');
    const scrolled = await host.execute<number>(
      `const area = document.querySelector('.page-area'); area.scrollTop = area.scrollHeight; return area.scrollTop;`,
    );
    expect(scrolled).toBeGreaterThan(0);
    await host.click('.sidebar button[title="首页"]');
    await until(host, `document.querySelector('.top-bar-title h1').textContent === '首页'`, 'the home page');
    expect(await host.execute<number>(`return document.querySelector('.page-area').scrollTop;`)).toBe(0);
  });
});
