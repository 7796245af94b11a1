// The online resume editor inside the real desktop window: closing the window right after typing
// must not lose what was typed.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startHost, waitFor, type HostSession } from '../support/host-driver';
import { readSmsCode, startService, type RunningService } from '../support/service-process';

// The host serves the interface built into it, which calls the service address fixed at build time.
const BUILT_IN_BASE = process.env.LUMORA_API_BASE ?? 'http://127.0.0.1:8765/api/app/';

let service: RunningService;
let host: HostSession | undefined;

beforeAll(async () => {
  const port = Number(new URL(BUILT_IN_BASE).port);
  service = await startService(port).catch((error: Error) => {
    throw new Error(`the host tests need the service on ${BUILT_IN_BASE} (is the port taken?): ${error.message}`);
  });
});
afterAll(async () => { await service?.stop(); });
afterEach(async () => { await host?.stop(); host = undefined; });

async function until(session: HostSession, condition: string, what: string, timeoutMs = 20_000): Promise<void> {
  await waitFor(async () => ((await session.execute<boolean>(`return Boolean(${condition});`)) ? true : undefined), what, timeoutMs);
}

describe('resume editor inside the desktop host', () => {
  it('stores what was typed just before the window was closed', async () => {
    host = await startHost();
    const mobile = `1371${String(process.pid % 10000).padStart(4, '0')}001`.slice(0, 11);
    await host.type('input[placeholder="请输入手机号"]', mobile);
    await host.click('.sign-in-code-button');
    await until(host, `document.querySelector('.sign-in-code-button').textContent.includes('秒后重试')`, 'the countdown');
    await host.type('input[placeholder="6 位验证码"]', await readSmsCode(service.dataDir, mobile));
    await host.click('.sign-in-agreement input');
    await host.click('.sign-in-submit');
    await until(host, `document.querySelector('.top-bar')`, 'the workspace');
    const token = await host.execute<string>('return localStorage.getItem("kavel.desktop.accessToken");');

    await host.click('.sidebar button[title="我的简历"]');
    await until(host, `document.querySelector('input[placeholder="请输入姓名"]')`, 'the editor');
    const stored = async () => {
      const response = await fetch(`${service.baseUrl}resumes/`, { headers: { Authorization: `JWT ${token}` } });
      return (await response.json() as { data: { parsed_data?: { name?: string } }[] }).data;
    };
    await host.type('input[placeholder="请输入姓名"]', '韩梅梅');
    // Well inside the autosave delay: nothing is stored yet when the close request comes.
    expect(await stored()).toHaveLength(0);
    await host.requestClose();
    expect(await host.waitForExit()).toBe(0);

    const after = await stored();
    expect(after).toHaveLength(1);
    expect(after[0]!.parsed_data?.name).toBe('韩梅梅');
  });
});
