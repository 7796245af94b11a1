// The online resume editor inside the real desktop window: closing the window right after typing
// must not lose what was typed.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startHost, type HostSession } from '../support/host-driver';
import { signInOnScreen, startBuiltInService, until } from '../support/host-app';
import type { RunningService } from '../support/service-process';
import { AUTOSAVE_DELAY_MS } from '../../ui/resume/editor/editorRules';

let service: RunningService;
let host: HostSession | undefined;

beforeAll(async () => {
  service = await startBuiltInService();
});
afterAll(async () => { await service?.stop(); });
afterEach(async () => { await host?.stop(); host = undefined; });

describe('resume editor inside the desktop host', () => {
  it('stores what was typed just before the window was closed', async () => {
    host = await startHost();
    const mobile = `1371${String(process.pid % 10000).padStart(4, '0')}001`.slice(0, 11);
    const token = await signInOnScreen(host, service, mobile);

    await host.click('.sidebar button[title="我的简历"]');
    await until(host, `document.querySelector('input[placeholder="请输入姓名"]')`, 'the editor');
    const stored = async () => {
      const response = await fetch(`${service.baseUrl}resumes/`, { headers: { Authorization: `JWT ${token}` } });
      return (await response.json() as { data: { parsed_data?: { name?: string } }[] }).data;
    };
    // The page's timers of the autosave's length never fire from here on: whatever is stored
    // below was stored by the flush on close, not by the autosave running first.
    await host.execute(`
      const realSetTimeout = window.setTimeout.bind(window);
      window.setTimeout = (handler, delay, ...rest) => (delay === ${AUTOSAVE_DELAY_MS} ? 0 : realSetTimeout(handler, delay, ...rest));
      return null;`);
    await host.type('input[placeholder="请输入姓名"]', '韩梅梅');
    expect(await stored()).toHaveLength(0);
    await host.requestClose();
    expect(await host.waitForExit()).toBe(0);

    const after = await stored();
    expect(after).toHaveLength(1);
    expect(after[0]!.parsed_data?.name).toBe('韩梅梅');
  });
});
