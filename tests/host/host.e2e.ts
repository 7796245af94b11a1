// The real desktop host under X: window settings, start and close, and the page bridge.
import { spawn } from 'node:child_process';
import { statSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import {
  HOST_BINARY,
  descendantsNamed,
  doubleClickPointer,
  dragPointer,
  launchProduct,
  launchTestHost,
  makeHome,
  sendCloseRequest,
  startHost,
  waitFor,
  waitForWindow,
  type HostSession,
} from '../support/host-driver';

/** How many pixels of a PNG have the interface's brand colour (its buttons and logo). */
async function brandPixels(png: Buffer): Promise<number> {
  const child = spawn('convert', ['png:-', '-format', '%c', 'histogram:info:-'], { stdio: ['pipe', 'pipe', 'ignore'] });
  let text = '';
  child.stdout.on('data', (chunk) => (text += chunk));
  child.stdin.end(png);
  await new Promise((resolve) => child.on('exit', resolve));
  const line = text.split('\n').find((entry) => entry.includes('#5967E8'));
  return line ? Number(line.trim().split(':')[0]) : 0;
}

describe('desktop host start-up', () => {
  it('opens one centred 1200 x 760 window per process and ends with status 0 on a close request', async () => {
    const first = await launchProduct();
    const second = await launchProduct();
    try {
      for (const host of [first, second]) {
        const report = await waitForWindow(host.pid);
        expect(report.windows).toHaveLength(1);
        const [window] = report.windows;
        expect(window).toMatchObject({
          title: 'Lumora',
          width: 1200,
          height: 760,
          minWidth: 900,
          minHeight: 560,
          class: 'com.kavel.interviewassistant.desktop',
        });
        expect(window!.x).toBe(Math.floor((report.screen.width - 1200) / 2));
        expect(window!.y).toBe(Math.floor((report.screen.height - 760) / 2));
        const profile = path.join(host.home, 'data/com.kavel.interviewassistant.desktop');
        expect(statSync(profile).mode & 0o777).toBe(0o700);
      }
      // The interface has not subscribed to close requests here (plain product build, the
      // shell may or may not be loaded yet), so the host closes at once.
      await sendCloseRequest(first.pid);
      await sendCloseRequest(second.pid);
      expect(await first.exited).toBe(0);
      expect(await second.exited).toBe(0);
    } finally {
      await first.stop();
      await second.stop();
    }
  });

  it('reports a missing display in one line and exits non-zero', async () => {
    const child = spawn(HOST_BINARY, [], {
      env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let stderr = '';
    child.stderr.on('data', (chunk) => (stderr += chunk));
    const code = await new Promise<number | null>((resolve) => child.on('exit', resolve));
    expect(code).not.toBe(0);
    expect(stderr.trim()).toMatch(/^启动Lumora失败：/);
  });
});

describe('page bridge of the test host', () => {
  let host: HostSession;
  let folder: string;
  const picked = () => path.join(folder, '简历.pdf');

  beforeAll(async () => {
    folder = await mkdtemp(path.join(tmpdir(), 'lumora-bridge-'));
    await writeFile(picked(), Buffer.from('%PDF-1.4 picked'));
    await writeFile(path.join(folder, 'other.pdf'), Buffer.from('%PDF-1.4 other'));
    host = await startHost({ pickFile: picked(), confirm: 'no' });
  });

  afterAll(async () => {
    await host?.stop();
    await rm(folder, { recursive: true, force: true });
  });

  it('renders the interface from the private origin', async () => {
    expect(await host.url()).toBe('lumora://app/');
    expect(await host.execute<number>('return document.getElementById("root").childElementCount')).toBeGreaterThan(0);
    expect(await host.execute<string>('return window.__LUMORA__.os')).toBe('linux');
  });

  it('refuses calls without the key, with a wrong key, for unknown names and ungranted operations', async () => {
    await host.navigate('/__test__/bridge.html');
    const post = (message: string) => `window.webkit.messageHandlers.lumora.postMessage(${message})`;
    const refused = [
      [
        post('{top: true, op: "command", name: "read_selected_file", args: {path: "/etc/hostname"}}'),
        '拒绝调用：命令密钥缺失或不符',
      ],
      [
        post('{key: "00000000000000000000", top: true, op: "command", name: "read_selected_file", args: {}}'),
        '拒绝调用：命令密钥缺失或不符',
      ],
      ['window.__LUMORA__.invoke("delete_everything", {})', 'unknown command `delete_everything`'],
      ['window.__LUMORA__.window.call("minimize")', '不允许的操作：plugin:window|minimize'],
    ] as const;
    for (const [expression, error] of refused) {
      const outcome = await host.evaluate(
        expression.startsWith('window.webkit') ? `${expression}.catch((e) => { throw e.message; })` : expression,
      );
      expect(outcome, expression).toEqual({ ok: false, error });
    }
  });

  it('reads the path the open-file dialog returned and refuses any other', async () => {
    const chosen = await host.evaluate<string>(
      'window.__LUMORA__.dialog.open({title: "选择简历文件", multiple: false, directory: false, filters: []})',
    );
    expect(chosen).toEqual({ ok: true, value: picked() });
    const read = await host.evaluate<number[]>(
      `window.__LUMORA__.invoke("read_selected_file", {path: ${JSON.stringify(picked())}})`,
    );
    expect(read).toEqual({ ok: true, value: Array.from(Buffer.from('%PDF-1.4 picked')) });

    const other = await host.evaluate(
      `window.__LUMORA__.invoke("read_selected_file", {path: ${JSON.stringify(path.join(folder, 'other.pdf'))}})`,
    );
    expect(other.ok).toBe(false);
    if (!other.ok) expect(other.error).toMatch(/^无法读取所选文件：/);
  });

  it('answers alert and confirm through the host and awaits them', async () => {
    expect(await host.evaluate('window.confirm("删除这个岗位？")')).toEqual({ ok: true, value: false });
    expect(await host.evaluate('window.alert("保存成功").then(() => "dismissed")')).toEqual({
      ok: true,
      value: 'dismissed',
    });
    expect(host.dialogLines()).toEqual(['confirm\t删除这个岗位？', 'message\t保存成功']);
  });

  it('hands only new-window web, mail and phone links to the system handler', async () => {
    await host.navigate('/__test__/bridge.html');
    // A 100,000-character address once crashed the host's link rule; now it is refused.
    await host.execute(`const a = document.createElement('a'); a.id = 'huge'; a.target = '_blank';
      a.href = 'https://example.com/' + 'a'.repeat(100000); a.textContent = 'huge'; document.body.append(a); return null;`);
    const ids = [
      'blank-https',
      'mailto-text',
      'self-https',
      'blank-ftp',
      'blank-file',
      'huge',
      'mailto-attach',
      'svg-text',
    ];
    for (const id of ids) await host.click(`#${id}`);
    await waitFor(() => (host.openedAddresses().length >= 4 ? true : undefined), 'the recorded addresses');
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(host.openedAddresses()).toEqual([
      'https://example.com/help',
      'mailto:someone@example.com',
      'mailto:someone@example.com?subject=CV',
      'https://example.com/chart',
    ]);
    expect(host.hostAlive()).toBe(true);
    // The same-window link was cancelled: the window never leaves the private origin.
    expect(await host.url()).toBe('lumora://app/__test__/bridge.html');
  });

  it('moves the window with a press directly on a drag region, not with one on a button inside it', async () => {
    await host.navigate('/__test__/bridge.html');
    const before = (await host.windowInfo()).windows[0]!;
    const onButton = await host.screenPoint('#drag-button');
    await dragPointer(onButton.x, onButton.y, 100, 40);
    expect((await host.windowInfo()).windows[0]).toMatchObject({ x: before.x, y: before.y });

    const onRegion = await host.screenPoint('#drag');
    await dragPointer(onRegion.x, onRegion.y, 120, 60);
    expect((await host.windowInfo()).windows[0]).toMatchObject({ x: before.x + 120, y: before.y + 60 });
  });

  it("runs only the app's own scripts and styles in its pages", async () => {
    await host.navigate('/__test__/bridge.html');
    const refused = await host.execute<Record<string, unknown>>(`
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true';
      document.head.append(script);
      let evaluated;
      try { evaluated = eval('1 + 1'); } catch (error) { evaluated = error.name; }
      const styled = document.createElement('div');
      styled.setAttribute('style', 'width: 123px');
      document.body.append(styled);
      return { inline: window.inlineRan === true, evaluated, width: styled.getBoundingClientRect().width === 123,
               sheet: getComputedStyle(document.getElementById('drag')).height };`);
    expect(refused).toEqual({ inline: false, evaluated: 'EvalError', width: false, sheet: '40px' });
  });

  it('hands close requests to a subscribed page and ends with status 0 when the page destroys the window', async () => {
    await host.navigate('/__test__/bridge.html');
    const subscribed = await host.evaluate(
      'window.__LUMORA__.window.onCloseRequested(() => { window.closeRequests = (window.closeRequests || 0) + 1; }).then(() => true)',
    );
    expect(subscribed).toEqual({ ok: true, value: true });
    await host.requestClose();
    await waitFor(
      async () => ((await host.execute<number>('return window.closeRequests || 0')) === 1 ? true : undefined),
      'the close request in the page',
    );
    expect(host.hostAlive()).toBe(true);
    // The automation session ends with the window, so this call may fail on the driver's side.
    await host.execute('window.__LUMORA__.window.destroy(); return null;').catch(() => undefined);
    expect(await host.waitForExit()).toBe(0);
  });
});

describe('close requests, restarts and a lost page', () => {
  it('closes at once when no page has subscribed to close requests', async () => {
    // The bridge test page never subscribes, so this is the unsubscribed path and no other.
    const host = await launchTestHost('/__test__/bridge.html');
    try {
      await waitForWindow(host.pid);
      await sendCloseRequest(host.pid);
      expect(await host.exited).toBe(0);
    } finally {
      await host.stop();
    }
  });

  it('keeps the persistent store of the private origin across a restart', async () => {
    const home = await makeHome();
    try {
      const first = await startHost({ home });
      await first.navigate('/__test__/bridge.html');
      await first.execute('localStorage.setItem("lumora.restart", "kept 简历"); return null;');
      await first.requestClose();
      expect(await first.waitForExit()).toBe(0);
      await first.stop();

      const second = await startHost({ home });
      try {
        expect(await second.url()).toBe('lumora://app/');
        expect(await second.execute<string>('return localStorage.getItem("lumora.restart")')).toBe('kept 简历');
      } finally {
        await second.stop();
      }
    } finally {
      await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
  });

  it('delivers a downloaded file into the page as its exact bytes', async () => {
    const file = Buffer.alloc(3 * 1024 * 1024 + 7);
    for (let i = 0; i < file.length; i += 1) file[i] = (i * 2654435761) >>> 24;
    const server: Server = createServer((req, res) =>
      req.url === '/cv.pdf' ? res.end(file) : res.writeHead(404).end(),
    );
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    const port = (server.address() as AddressInfo).port;
    const base = `http://127.0.0.1:${port}`;
    // The server stands where the service would: the one address on this machine a download may reach.
    const host = await startHost({ env: { LUMORA_TEST_SERVICE_BASE: `${base}/api/app/` } });
    try {
      await host.navigate('/__test__/bridge.html');
      const got = await host.evaluate<{ size: number; sum: number }>(
        `window.__LUMORA__.invoke('download_remote_file', { url: '${base}/cv.pdf' })
           .then((b) => ({ size: b.length, sum: b.reduce((s, x, i) => (s + x * (i % 251 + 1)) % 1000000007, 0) }))`,
      );
      const sum = file.reduce((acc, x, i) => (acc + x * ((i % 251) + 1)) % 1000000007, 0);
      expect(got).toEqual({ ok: true, value: { size: file.length, sum } });
      expect(
        await host.evaluate(`window.__LUMORA__.invoke('download_remote_file', { url: '${base}/gone.pdf' })`),
      ).toEqual({
        ok: false,
        error: '简历文件服务返回 404 Not Found',
      });
      // The same server under another name is not the service.
      expect(
        await host.evaluate(
          `window.__LUMORA__.invoke('download_remote_file', { url: 'http://localhost:${port}/cv.pdf' })`,
        ),
      ).toEqual({
        ok: false,
        error: '无法连接简历文件服务：文件地址指向本机或内网地址，已拒绝',
      });
    } finally {
      await host.stop();
      await new Promise((resolve) => server.close(resolve));
    }
  });

  it('closes on a second request when the subscribed page hangs', async () => {
    const host = await startHost();
    try {
      await host.navigate('/__test__/bridge.html');
      await host.evaluate('window.__LUMORA__.window.onCloseRequested(() => {}).then(() => true)');
      // Busy for 8 s: the page cannot take the close request in.
      await host.execute(
        'setTimeout(() => { const end = Date.now() + 8000; while (Date.now() < end); }, 50); return null;',
      );
      await new Promise((resolve) => setTimeout(resolve, 300));
      await host.requestClose();
      await new Promise((resolve) => setTimeout(resolve, 500));
      expect(host.hostAlive()).toBe(true);
      await new Promise((resolve) => setTimeout(resolve, 3000));
      await host.requestClose();
      expect(await host.waitForExit(4000)).toBe(0);
    } finally {
      await host.stop();
    }
  });

  it('shows the interface again after its web process died, and a close request still ends the app', async () => {
    const host = await startHost();
    try {
      await host.navigate('/__test__/bridge.html');
      await host.evaluate('window.__LUMORA__.window.onCloseRequested(() => {}).then(() => true)');
      const [web] = descendantsNamed(host.hostPid, 'WebKitWebProcess');
      expect(web).toBeGreaterThan(0);
      process.kill(web!, 'SIGKILL');
      // The automation session ends with the page; the window itself shows what came back.
      await waitFor(
        () => (descendantsNamed(host.hostPid, 'WebKitWebProcess').some((pid) => pid !== web) ? true : undefined),
        'a new web process',
      );
      await waitFor(
        async () => ((await brandPixels(await host.screenshot())) > 500 ? true : undefined),
        'the sign-in screen in the window',
      );
      await host.requestClose();
      expect(await host.waitForExit()).toBe(0);
    } finally {
      await host.stop();
    }
  });
});

describe('window full screen and media under a window manager', () => {
  let wm: ReturnType<typeof spawn> | undefined;
  let host: HostSession | undefined;

  beforeAll(async () => {
    // Full screen needs a window manager; bare Xvfb ignores the request.
    wm = spawn('evilwm', ['-fn', 'fixed'], { stdio: 'ignore' });
    await new Promise((resolve) => setTimeout(resolve, 300));
    host = await startHost();
  });

  afterAll(async () => {
    await host?.stop();
    if (wm?.pid && wm.exitCode === null && wm.signalCode === null) {
      const exited = new Promise((resolve) => wm!.once('exit', resolve));
      wm.kill('SIGTERM');
      await exited;
    }
  });

  it('toggles maximize with a double press on a drag region', async () => {
    const session = host!;
    await session.navigate('/__test__/bridge.html');
    const screen = (await session.windowInfo()).screen;
    const point = await session.screenPoint('#drag');
    await doubleClickPointer(point.x, point.y);
    await waitFor(
      async () => ((await session.windowInfo()).windows[0]!.width === screen.width ? true : undefined),
      'a maximized window',
      5000,
    );
    // Let the maximized state reach the host and the page lay out again before the next press.
    await new Promise((resolve) => setTimeout(resolve, 800));
    const again = await session.screenPoint('#drag');
    await doubleClickPointer(again.x, again.y);
    await waitFor(
      async () => ((await session.windowInfo()).windows[0]!.width < screen.width ? true : undefined),
      'the restored window',
      5000,
    );
  });

  it('switches full screen on and off and answers after the window changed', async () => {
    const session = host!;
    await session.navigate('/__test__/bridge.html');
    const screenWidth = (await session.windowInfo()).screen.width;
    const innerWidth = (width: number) =>
      waitFor(
        async () => ((await session.execute<number>('return window.innerWidth')) === width ? true : undefined),
        `innerWidth ${width}`,
        5000,
      );
    expect(await session.evaluate('window.__LUMORA__.window.setFullscreen(true)')).toEqual({ ok: true, value: null });
    expect((await session.windowInfo()).windows[0]).toMatchObject({ x: 0, y: 0, width: screenWidth });
    await innerWidth(screenWidth);
    expect(await session.evaluate('window.__LUMORA__.window.setFullscreen(false)')).toEqual({ ok: true, value: null });
    await innerWidth(1200);
    // Asking for the state the window is already in answers at once.
    expect(await session.evaluate('window.__LUMORA__.window.setFullscreen(false)')).toEqual({ ok: true, value: null });
  });

  it('ends windowed when full screen is switched on and at once off again', async () => {
    const session = host!;
    await session.navigate('/__test__/bridge.html');
    const both = await session.evaluate(
      'Promise.all([window.__LUMORA__.window.setFullscreen(true), window.__LUMORA__.window.setFullscreen(false)]).then(() => "answered")',
    );
    expect(both).toEqual({ ok: true, value: 'answered' });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    expect((await session.windowInfo()).windows[0]).toMatchObject({ width: 1200, height: 760 });
    expect(await session.execute<number>('return window.innerWidth')).toBe(1200);
  });

  it('allows the microphone and the camera to the interface', async () => {
    const session = host!;
    const media = await session.evaluate<string[]>(
      'navigator.mediaDevices.getUserMedia({ audio: true, video: true }).then((s) => { const kinds = s.getTracks().map((t) => t.kind).sort(); s.getTracks().forEach((t) => t.stop()); return kinds; })',
    );
    expect(media).toEqual({ ok: true, value: ['audio', 'video'] });
  });
});
