// @vitest-environment jsdom
// The host's page scripts (host/page/*.js) run here against a stand-in message channel, in the
// order and with the values the host fills in.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HostBridgeObject } from './host-object';

const KEY = 'a.b-c:d+e=f^g!h/i*j?';
const postMessage = vi.fn();

function pageScript(name: string): string {
  return readFileSync(path.join(import.meta.dirname, '../../host/page', `${name}.js`), 'utf8');
}

beforeAll(() => {
  (window as unknown as { webkit: unknown }).webkit = { messageHandlers: { lumora: { postMessage } } };
  const command = pageScript('command').replace('__LUMORA_KEY__', JSON.stringify(KEY)).replace('__LUMORA_OS__', '"linux"');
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
  it('sends the key with every call, turns Base64 answers into bytes and failures into plain texts', async () => {
    postMessage.mockResolvedValueOnce(Buffer.from('%PDF').toString('base64'));
    expect(Array.from(await bridge().invoke('read_selected_file', { path: '/a.pdf' }))).toEqual([37, 80, 68, 70]);
    expect(postMessage).toHaveBeenLastCalledWith({
      key: KEY,
      top: true,
      op: 'command',
      name: 'read_selected_file',
      args: { path: '/a.pdf' },
    });

    postMessage.mockRejectedValueOnce(new Error('简历文件超过 20MB'));
    await expect(bridge().invoke('read_selected_file', { path: '/b.pdf' })).rejects.toBe('简历文件超过 20MB');
    expect(Object.isFrozen(bridge())).toBe(true);
    expect(() => Object.defineProperty(window, '__LUMORA__', { value: {} })).toThrow();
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
      <a id="ftp" href="ftp://example.com/f" target="_blank">ftp</a>`;
    const clicks: Record<string, boolean> = {};
    for (const id of ['inner', 'mail', 'same', 'ftp']) {
      const event = new MouseEvent('click', { bubbles: true, cancelable: true });
      document.getElementById(id)!.addEventListener('click', (e) => e.preventDefault(), { once: true });
      document.getElementById(id)!.dispatchEvent(event);
      clicks[id] = postMessage.mock.calls.length > 0;
      postMessage.mockClear();
    }
    expect(clicks).toEqual({ inner: true, mail: true, same: false, ftp: false });
  });
});

describe('drag script', () => {
  it('moves the window on a primary press directly on a drag region and toggles maximize on a double press', () => {
    document.body.innerHTML = `
      <header id="bar" data-drag-region><span id="text">标题</span><button id="toggle">≡</button></header>
      <div id="off" data-drag-region="false"></div>`;
    const press = (id: string, init: MouseEventInit) =>
      document.getElementById(id)!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, ...init }));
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
