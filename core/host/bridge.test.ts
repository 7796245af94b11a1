import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import {
  confirmBox,
  downloadRemoteFile,
  inHost,
  invokeCommand,
  onCloseRequested,
  pickResumeFile,
  setFullscreen,
} from './bridge';
import type { HostBridgeObject } from './host-object';

describe('outside the host: plain download', () => {
  let server: Server;
  let base = '';

  beforeAll(async () => {
    server = createServer((req, res) => {
      if (req.url === '/resume.pdf') return void res.end('%PDF-1.4');
      if (req.url === '/moved') return void res.writeHead(302, { location: '/resume.pdf' }).end();
      if (req.url === '/empty') return void res.end();
      if (req.url === '/huge') return void res.end(Buffer.alloc(20_971_521));
      if (req.url === '/exact') return void res.end(Buffer.alloc(20_971_520));
      res.writeHead(404).end('missing');
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  });
  afterAll(() => new Promise((resolve) => server.close(resolve)));

  it('applies the address check, the status, the size limit and the texts of the host command', async () => {
    expect(inHost()).toBe(false);
    const cases: [string, { ok: true; size: number } | { ok: false; error: RegExp }][] = [
      [`${base}/resume.pdf`, { ok: true, size: 8 }],
      [`${base}/moved`, { ok: true, size: 8 }],
      [`${base}/empty`, { ok: true, size: 0 }],
      [`${base}/exact`, { ok: true, size: 20_971_520 }],
      [`${base}/huge`, { ok: false, error: /^简历文件超过 20MB$/ }],
      [`${base}/nothing`, { ok: false, error: /^简历文件服务返回 404 Not Found$/ }],
      ['HTTP://example.com/a.pdf', { ok: false, error: /^文件地址不是有效的 HTTP 地址$/ }],
      ['ftp://example.com/a.pdf', { ok: false, error: /^文件地址不是有效的 HTTP 地址$/ }],
      ['http://', { ok: false, error: /^无法连接简历文件服务：/ }],
      ['http://127.0.0.1:1/refused', { ok: false, error: /^无法连接简历文件服务：/ }],
    ];
    for (const [url, expected] of cases) {
      const result = await downloadRemoteFile(url);
      if (expected.ok) {
        expect(result.ok && result.value.byteLength, url).toBe(expected.size);
      } else {
        expect(result.ok ? 'ok' : result.error, url).toMatch(expected.error);
      }
    }
    // Two of the cases move 20 MB each: room for a busy machine.
  }, 30_000);
});

describe('inside the host', () => {
  const host = {
    os: 'linux',
    invoke: vi.fn(),
    dialog: { open: vi.fn(), message: vi.fn(), confirm: vi.fn() },
    shell: { open: vi.fn() },
    window: {
      startDragging: vi.fn(),
      toggleMaximize: vi.fn(),
      close: vi.fn(),
      destroy: vi.fn(),
      setFullscreen: vi.fn(),
      onCloseRequested: vi.fn(),
      call: vi.fn(),
    },
  };

  beforeAll(() => {
    vi.stubGlobal('window', { __LUMORA__: host as unknown as HostBridgeObject });
  });
  afterEach(() => vi.clearAllMocks());
  afterAll(() => vi.unstubAllGlobals());

  it('turns the host failure texts into error results', async () => {
    host.invoke.mockRejectedValueOnce('简历文件超过 20MB');
    expect(await invokeCommand('read_selected_file', { path: '/a.pdf' })).toEqual({
      ok: false,
      error: '简历文件超过 20MB',
    });
    host.window.setFullscreen.mockRejectedValueOnce('窗口没有响应全屏切换');
    expect(await setFullscreen(true)).toEqual({ ok: false, error: '窗口没有响应全屏切换' });
    host.dialog.confirm.mockRejectedValueOnce('拒绝调用：命令密钥缺失或不符');
    expect(await confirmBox('删除？')).toBe(false);
  });

  it('picks a resume with the dialog, reads it and names it from the path', async () => {
    const cases: [string, string, string][] = [
      ['/home/u/简历.PDF', '简历.PDF', 'application/pdf'],
      ['C:\\Users\\u\\photo.png', 'photo.png', 'image/png'],
      ['/home/u/scan.jpg', 'scan.jpg', 'image/jpeg'],
      ['/home/u/folder/', 'resume.pdf', 'application/pdf'],
    ];
    for (const [path, name, type] of cases) {
      host.dialog.open.mockResolvedValueOnce(path);
      host.invoke.mockResolvedValueOnce(new Uint8Array([37, 80, 68, 70]));
      const picked = await pickResumeFile();
      if (!picked.ok || !picked.value) throw new Error(`no file for ${path}`);
      expect([picked.value.name, picked.value.type, picked.value.size], path).toEqual([name, type, 4]);
      expect(host.invoke).toHaveBeenLastCalledWith('read_selected_file', { path });
    }
    const [options] = host.dialog.open.mock.calls[0]!;
    expect(Object.isFrozen(options)).toBe(true);
    expect(options).toEqual({
      title: '选择简历文件',
      multiple: false,
      directory: false,
      filters: [{ name: '简历文件（PDF、PNG、JPG）', extensions: ['pdf', 'png', 'jpg'] }],
    });

    host.dialog.open.mockResolvedValueOnce(null);
    expect(await pickResumeFile()).toEqual({ ok: true, value: null });
    host.dialog.open.mockResolvedValueOnce('/home/u/cv.pdf');
    host.invoke.mockRejectedValueOnce('无法读取所选文件：No such file or directory (os error 2)');
    expect(await pickResumeFile()).toEqual({
      ok: false,
      error: '无法读取所选文件：No such file or directory (os error 2)',
    });
  });

  it('ends a close-request subscription even when it ends before the host confirmed it', async () => {
    const unlisten = vi.fn();
    host.window.onCloseRequested.mockResolvedValue(unlisten);
    const stop = onCloseRequested(() => {});
    stop();
    await vi.waitFor(() => expect(unlisten).toHaveBeenCalledTimes(1));
  });
});
