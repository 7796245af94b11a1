// Accessibility inside the real desktop window under X: the axe-core audit once, a keyboard
// walk through the main views, and the native message boxes (Chinese buttons whatever the
// locale, modal to the window and centred on it).
import { execFile } from 'node:child_process';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { KEYS, X11_WINDOW_TOOL, startHost, waitFor, type HostSession } from '../support/host-driver';
import { signInOnScreen, startBuiltInService } from '../support/host-app';
import { auditHost } from '../support/axe';
import { ARTIFACTS_DIR } from '../support/paths';
import type { RunningService } from '../support/service-process';

const run = promisify(execFile);

let service: RunningService;
let host: HostSession | undefined;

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

const FOCUSED_NAME = `
  const element = document.activeElement;
  if (!element || element === document.body) return '';
  return (element.getAttribute('aria-label') || element.textContent || element.getAttribute('placeholder') || '').trim();`;

/** Presses Tab (Shift+Tab with `back`) until the focused element is named `name`; answers the presses. */
async function tabTo(session: HostSession, name: string, back = false, max = 40): Promise<number> {
  for (let presses = 1; presses <= max; presses += 1) {
    await session.pressKeys(back ? [KEYS.shift, KEYS.tab] : KEYS.tab);
    if ((await session.execute<string>(FOCUSED_NAME)) === name) return presses;
  }
  throw new Error(`Tab never reached "${name}"`);
}

describe('accessibility in the desktop window', () => {
  it('audits clean and walks every main view by keyboard', async () => {
    host = await startHost();
    expect(await auditHost(host)).toEqual([]);
    await signInOnScreen(host, service, '13700001001');
    await waitFor(
      async () => (await host!.execute<boolean>('return !document.querySelector(".loading-view")')) || undefined,
      'the first load',
    );
    expect(await auditHost(host)).toEqual([]);

    // The skip link is the first stop and lands on the page heading.
    expect(await tabTo(host, '跳到页面内容', false, 1)).toBe(1);
    await host.pressKeys(KEYS.enter);
    expect(await host.execute<string>(FOCUSED_NAME)).toBe('首页');
    for (const label of ['岗位管理', '我的简历', '岗位匹配', 'AI 面试题', '模拟面试', '面试记录', '用量统计']) {
      await tabTo(host, label, true);
      await host.pressKeys(KEYS.enter);
      await waitFor(
        async () => ((await host!.execute<string>(FOCUSED_NAME)) === label ? true : undefined),
        `the heading of ${label} to take the focus`,
      );
    }
    // A dialog by keyboard: focus moves in, Escape closes it and focus returns.
    await tabTo(host, '岗位管理', true);
    await host.pressKeys(KEYS.enter);
    await tabTo(host, '新建目标岗位');
    await host.pressKeys(KEYS.enter);
    await waitFor(
      async () =>
        (await host!.execute<boolean>('return Boolean(document.activeElement.closest("[role=dialog]"))')) || undefined,
      'focus inside the dialog',
    );
    expect(await auditHost(host)).toEqual([]);
    await host.pressKeys(KEYS.escape);
    await waitFor(
      async () => ((await host!.execute<string>(FOCUSED_NAME)).includes('新建目标岗位') ? true : undefined),
      'focus back on the opener',
    );
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-keyboard-jobs.png'), await host.screenshot());
  });

  it('shows message and yes/no boxes with Chinese buttons, modal and centred on the window, under an English locale', async () => {
    // Real boxes: the dialog log is off, and the locale would give GTK's stock captions in English.
    host = await startHost({ env: { LUMORA_TEST_DIALOG_LOG: '', LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8', LANGUAGE: 'en' } });
    await mkdir(ARTIFACTS_DIR, { recursive: true });

    /** Waits for the box, checks where it sits and what it says, then dismisses it with the window manager's close. */
    const readBox = async (name: string): Promise<string> => {
      const report = await waitFor(async () => {
        const current = await host!.windowInfo();
        return current.windows.length === 2 ? current : undefined;
      }, 'the box');
      const [main, box] = [...report.windows].sort((a, b) => b.width * b.height - a.width * a.height);
      const centre = (w: { x: number; y: number; width: number; height: number }) => [
        w.x + w.width / 2,
        w.y + w.height / 2,
      ];
      const [mainX, mainY] = centre(main!);
      const [boxX, boxY] = centre(box!);
      expect(Math.abs(boxX! - mainX!)).toBeLessThanOrEqual(2);
      expect(Math.abs(boxY! - mainY!)).toBeLessThanOrEqual(2);
      const { stdout: props } = await run('xprop', ['-id', String(box!.id), 'WM_TRANSIENT_FOR', '_NET_WM_STATE']);
      expect(props).toMatch(new RegExp(`WM_TRANSIENT_FOR\\(WINDOW\\): window id # 0x${main!.id.toString(16)}`));
      expect(props).toContain('_NET_WM_STATE_MODAL');
      // The captions, read off the box as drawn: enlarged and in black and white, at two sizes, since
      // the recogniser misses a single character now and then.
      const shot = path.join(ARTIFACTS_DIR, `host-${name}-box.png`);
      await run('import', ['-window', String(box!.id), shot]);
      let words = '';
      for (const scale of ['300%', '500%']) {
        const large = path.join(ARTIFACTS_DIR, `host-${name}-box-${scale.replace('%', '')}.png`);
        await run('convert', [shot, '-resize', scale, '-colorspace', 'Gray', '-threshold', '70%', large]);
        words += (await run('tesseract', [large, '-', '-l', 'chi_sim', '--psm', '11'])).stdout;
      }
      await run(X11_WINDOW_TOOL, ['close-window', String(box!.id)]);
      await waitFor(
        async () => ((await host!.windowInfo()).windows.length === 1 ? true : undefined),
        'the box to close',
      );
      return words;
    };

    await host.execute('window.__answer = window.confirm("删除这个岗位？"); return true;');
    const confirmWords = await readBox('confirm');
    expect(confirmWords).toMatch(/否/);
    expect(confirmWords).toMatch(/是/);
    // Dismissed, a yes/no box answers no.
    expect(await host.evaluate('window.__answer')).toEqual({ ok: true, value: false });

    await host.execute('window.__shown = window.alert("保存成功").then(() => "dismissed"); return true;');
    expect(await readBox('message')).toMatch(/确定/);
    expect(await host.evaluate('window.__shown')).toEqual({ ok: true, value: 'dismissed' });
  });
});
