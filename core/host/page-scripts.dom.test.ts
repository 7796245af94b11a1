// @vitest-environment jsdom
// The host's page scripts (host/page/*.js) run here against a stand-in message channel, in the
// order and with the values the host fills in.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HostBridgeObject } from './host-object';

const KEY = 'a.b-c:d+e=f^g!h/i*j?';
const postMessage = vi.fn();
// The host's private origin handing out a command's bytes for a one-time ticket.
const transfers = new Map<string, Uint8Array>();
const hostFetch = vi.fn(async (address: string) => {
  const ticket = address.replace(/^.*\/__transfer__\//, '');
  const bytes = transfers.get(ticket);
  transfers.delete(ticket);
  return bytes ? new Response(bytes as Uint8Array<ArrayBuffer>) : new Response('gone', { status: 404 });
});

function pageScript(name: string): string {
  return readFileSync(path.join(import.meta.dirname, '../../host/page', `${name}.js`), 'utf8');
}

beforeAll(() => {
  (window as unknown as { webkit: unknown }).webkit = { messageHandlers: { lumora: { postMessage } } };
  window.fetch = hostFetch as unknown as typeof fetch;
  const command = pageScript('command')
    .replace('__LUMORA_KEY__', JSON.stringify(KEY))
    .replace('__LUMORA_OS__', '"linux"');
  for (const source of [command, pageScript('dialog'), pageScript('shell'), pageScript('drag')]) {
    new Function(source)();
  }
  document.dispatchEvent(new Event('DOMContentLoaded'));
});

beforeEach(() => {
  postMessage.mockReset();
  postMessage.mockResolvedValue(null);
});

const bridge = () => window.__LUMORA__ as HostBridgeObject;
const ops = () => postMessage.mock.calls.map(([message]) => (message as { op: string }).op);

describe('command script', () => {
  it('sends the key with every call, collects command bytes by their ticket and turns failures into plain texts', async () => {
    const ticket = 'c0ffee'.padEnd(32, '0');
    const loopback = `http://127.0.0.1:4321/__transfer__/${ticket}`;
    transfers.set(ticket, new Uint8Array([37, 80, 68, 70]));
    postMessage.mockResolvedValueOnce(loopback);
    expect(Array.from(await bridge().invoke('read_selected_file', { path: '/a.pdf' }))).toEqual([37, 80, 68, 70]);
    expect(postMessage).toHaveBeenLastCalledWith({
      key: KEY,
      op: 'command',
      name: 'read_selected_file',
      args: { path: '/a.pdf' },
    });
    expect(hostFetch).toHaveBeenLastCalledWith(loopback, { credentials: 'omit' });

    // A ticket answers once.
    postMessage.mockResolvedValueOnce(loopback);
    await expect(bridge().invoke('read_selected_file', { path: '/a.pdf' })).rejects.toBe('读取命令结果失败：404');
    // The private origin serves the same way when the loopback server is not there; nothing else is fetched.
    transfers.set('T1', new Uint8Array([1, 2]));
    postMessage.mockResolvedValueOnce('lumora://app/__transfer__/T1');
    expect(Array.from(await bridge().invoke('read_selected_file', { path: '/a.pdf' }))).toEqual([1, 2]);
    postMessage.mockResolvedValueOnce('https://evil.example/steal');
    await expect(bridge().invoke('read_selected_file', { path: '/a.pdf' })).rejects.toBe('读取命令结果失败：地址无效');

    postMessage.mockRejectedValueOnce(new Error('简历文件超过 20MB'));
    await expect(bridge().invoke('read_selected_file', { path: '/b.pdf' })).rejects.toBe('简历文件超过 20MB');
    expect(Object.isFrozen(bridge())).toBe(true);
    expect(() => Object.defineProperty(window, '__LUMORA__', { value: {} })).toThrow();
  });

  it('keeps the key from page scripts that replace globals after it was installed', async () => {
    const seen: unknown[] = [];
    const saved = { assign: Object.assign, fetch: window.fetch };
    try {
      Object.assign = ((...parts: unknown[]) => (
        seen.push(parts),
        saved.assign(...(parts as [object]))
      )) as typeof Object.assign;
      window.fetch = ((...parts: unknown[]) => (seen.push(parts), hostFetch(parts[0] as string))) as typeof fetch;
      transfers.set('T2', new Uint8Array([1]));
      postMessage.mockResolvedValueOnce('lumora://app/__transfer__/T2');
      expect(Array.from(await bridge().invoke('download_remote_file', { url: 'http://127.0.0.1/a.pdf' }))).toEqual([1]);
      await bridge().dialog.message('hi');
    } finally {
      Object.assign = saved.assign;
      window.fetch = saved.fetch;
    }
    expect(seen).toEqual([]);
  });

  it('answers alert and confirm through the host as promises', async () => {
    postMessage.mockResolvedValueOnce(true);
    await expect(window.confirm('删除这个岗位？') as unknown as Promise<boolean>).resolves.toBe(true);
    await (window.alert(42) as unknown as Promise<void>);
    expect(postMessage.mock.calls.map(([m]) => [m.op, m.args.message])).toEqual([
      ['plugin:dialog|confirm', '删除这个岗位？'],
      ['plugin:dialog|message', '42'],
    ]);
  });
});

describe('link script', () => {
  it('hands only the first link of a click with target _blank and a web, mail or phone address to the host', () => {
    document.body.innerHTML = `
      <a id="web" href="https://example.com/help" target="_blank"><b id="inner">help</b></a>
      <a id="mail" href="mailto:someone@example.com" target="_blank">mail</a>
      <a id="same" href="https://example.com/self">same window</a>
      <a id="ftp" href="ftp://example.com/f" target="_blank">ftp</a>
      <svg><a id="svg" href="https://example.com/chart" target="_blank"><text id="svg-text">chart</text></a></svg>`;
    const clicks: Record<string, boolean> = {};
    for (const id of ['inner', 'mail', 'same', 'ftp', 'svg-text']) {
      const event = new MouseEvent('click', { bubbles: true, cancelable: true });
      document.getElementById(id)!.addEventListener('click', (e) => e.preventDefault(), { once: true });
      document.getElementById(id)!.dispatchEvent(event);
      clicks[id] = postMessage.mock.calls.length > 0;
      postMessage.mockClear();
    }
    expect(clicks).toEqual({ inner: true, mail: true, same: false, ftp: false, 'svg-text': true });
  });
});

describe('drag script', () => {
  it('moves the window on a primary press directly on a drag region and toggles maximize on a double press', () => {
    document.body.innerHTML = `
      <header id="bar" data-drag-region><span id="text">标题</span><button id="toggle">≡</button></header>
      <div id="off" data-drag-region="false"></div>`;
    const press = (id: string, init: MouseEventInit) =>
      document
        .getElementById(id)!
        .dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, ...init }));
    const cases: [string, MouseEventInit, string[]][] = [
      ['bar', { button: 0, detail: 1 }, ['plugin:window|start_dragging']],
      ['bar', { button: 0, detail: 2 }, ['plugin:window|internal_toggle_maximize']],
      ['bar', { button: 0, detail: 3 }, []],
      ['bar', { button: 2, detail: 1 }, []],
      ['text', { button: 0, detail: 1 }, []],
      ['toggle', { button: 0, detail: 1 }, []],
      ['off', { button: 0, detail: 1 }, []],
    ];
    for (const [id, init, expected] of cases) {
      press(id, init);
      expect(ops(), `${id} ${JSON.stringify(init)}`).toEqual(expected);
      postMessage.mockClear();
    }
  });
});
