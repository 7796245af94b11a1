import { describe, expect, it } from 'vitest';
import { ServerEventReader } from './serverEvents';

const body =
  ': comment\n' +
  'event: delta\ndata: {"text":"你好"}\n\n' +
  'event: delta\r\ndata: {"text":"，世界"}\r\n\r\n' +
  'data: line one\ndata: line two\n\n' +
  'event: done\ndata: {"code":2000}\n\n';

describe('server-sent events read in pieces', () => {
  it.each([1, 2, 7, body.length])('pieces of %i characters give the same events', (size) => {
    const reader = new ServerEventReader();
    const events = [];
    for (let at = 0; at < body.length; at += size) events.push(...reader.feed(body.slice(at, at + size)));
    expect(events).toEqual([
      { name: 'delta', data: '{"text":"你好"}' },
      { name: 'delta', data: '{"text":"，世界"}' },
      { name: 'message', data: 'line one\nline two' },
      { name: 'done', data: '{"code":2000}' },
    ]);
  });

  it('keeps an event without its blank line until the line comes', () => {
    const reader = new ServerEventReader();
    expect(reader.feed('event: done\ndata: {}\n')).toEqual([]);
    expect(reader.feed('\n')).toEqual([{ name: 'done', data: '{}' }]);
  });
});
