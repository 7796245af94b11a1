// The real desktop host under X: window settings, start and close, and the page bridge.
import { spawn } from 'node:child_process';
import { statSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  HOST_BINARY,
  doubleClickPointer,
  dragPointer,
  launchProduct,
  sendCloseRequest,
  startHost,
  waitFor,
  waitForWindow,
  type HostSession,
} from '../support/host-driver';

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
      [post('{top: true, op: "command", name: "read_selected_file", args: {path: "/etc/hostname"}}'), '拒绝调用：命令密钥缺失或不符'],
      [post('{key: "00000000000000000000", top: true, op: "command", name: "read_selected_file", args: {}}'), '拒绝调用：命令密钥缺失或不符'],
      ['window.__LUMORA__.invoke("delete_everything", {})', 'unknown command `delete_everything`'],
      ['window.__LUMORA__.window.call("minimize")', '不允许的操作：plugin:window|minimize'],
    ] as const;
    for (const [expression, error] of refused) {
      const outcome = await host.evaluate(expression.startsWith('window.webkit') ? `${expression}.catch((e) => { throw e.message; })` : expression);
      expect(outcome, expression).toEqual({ ok: false, error });
    }
  });

  it('reads the path the open-file dialog returned and refuses any other', async () => {
    const chosen = await host.evaluate<string>('window.__LUMORA__.dialog.open({title: "选择简历文件", multiple: false, directory: false, filters: []})');
    expect(chosen).toEqual({ ok: true, value: picked() });
    const read = await host.evaluate<number[]>(`window.__LUMORA__.invoke("read_selected_file", {path: ${JSON.stringify(picked())}})`);
    expect(read).toEqual({ ok: true, value: Array.from(Buffer.from('%PDF-1.4 picked')) });

    const other = await host.evaluate(`window.__LUMORA__.invoke("read_selected_file", {path: ${JSON.stringify(path.join(folder, 'other.pdf'))}})`);
    expect(other.ok).toBe(false);
    if (!other.ok) expect(other.error).toMatch(/^无法读取所选文件：/);
  });

  it('answers alert and confirm through the host and awaits them', async () => {
    expect(await host.evaluate('window.confirm("删除这个岗位？")')).toEqual({ ok: true, value: false });
    expect(await host.evaluate('window.alert("保存成功").then(() => "dismissed")')).toEqual({ ok: true, value: 'dismissed' });
    expect(host.dialogLines()).toEqual(['confirm\t删除这个岗位？', 'message\t保存成功']);
  });

  it('hands only new-window web, mail and phone links to the system handler', async () => {
    await host.navigate('/__test__/bridge.html');
    for (const id of ['blank-https', 'mailto-text', 'self-https', 'blank-ftp', 'blank-file']) await host.click(`#${id}`);
    await waitFor(() => (host.openedAddresses().length >= 2 ? true : undefined), 'the recorded addresses');
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(host.openedAddresses()).toEqual(['https://example.com/help', 'mailto:someone@example.com']);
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

  it('hands close requests to a subscribed page and ends with status 0 when the page destroys the window', async () => {
    await host.navigate('/__test__/bridge.html');
    const subscribed = await host.evaluate(
      'window.__LUMORA__.window.onCloseRequested(() => { window.closeRequests = (window.closeRequests || 0) + 1; }).then(() => true)',
    );
    expect(subscribed).toEqual({ ok: true, value: true });
    await host.requestClose();
    await waitFor(async () => ((await host.execute<number>('return window.closeRequests || 0')) === 1 ? true : undefined), 'the close request in the page');
    expect(host.hostAlive()).toBe(true);
    // The automation session ends with the window, so this call may fail on the driver's side.
    await host.execute('window.__LUMORA__.window.destroy(); return null;').catch(() => undefined);
    expect(await host.waitForExit()).toBe(0);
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
    await waitFor(async () => ((await session.windowInfo()).windows[0]!.width === screen.width ? true : undefined), 'a maximized window', 5000);
    // Let the maximized state reach the host and the page lay out again before the next press.
    await new Promise((resolve) => setTimeout(resolve, 800));
    const again = await session.screenPoint('#drag');
    await doubleClickPointer(again.x, again.y);
    await waitFor(async () => ((await session.windowInfo()).windows[0]!.width < screen.width ? true : undefined), 'the restored window', 5000);
  });

  it('switches full screen on and off and answers after the window changed', async () => {
    const session = host!;
    await session.navigate('/__test__/bridge.html');
    const screenWidth = (await session.windowInfo()).screen.width;
    const innerWidth = (width: number) =>
      waitFor(async () => ((await session.execute<number>('return window.innerWidth')) === width ? true : undefined), `innerWidth ${width}`, 5000);
    expect(await session.evaluate('window.__LUMORA__.window.setFullscreen(true)')).toEqual({ ok: true, value: null });
    expect((await session.windowInfo()).windows[0]).toMatchObject({ x: 0, y: 0, width: screenWidth });
    await innerWidth(screenWidth);
    expect(await session.evaluate('window.__LUMORA__.window.setFullscreen(false)')).toEqual({ ok: true, value: null });
    await innerWidth(1200);
    // Asking for the state the window is already in answers at once.
    expect(await session.evaluate('window.__LUMORA__.window.setFullscreen(false)')).toEqual({ ok: true, value: null });
  });

  it('allows the microphone and the camera to the interface', async () => {
    const session = host!;
    const media = await session.evaluate<string[]>(
      'navigator.mediaDevices.getUserMedia({ audio: true, video: true }).then((s) => { const kinds = s.getTracks().map((t) => t.kind).sort(); s.getTracks().forEach((t) => t.stop()); return kinds; })',
    );
    expect(media).toEqual({ ok: true, value: ['audio', 'video'] });
  });
});
