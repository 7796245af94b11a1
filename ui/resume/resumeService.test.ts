import { describe, expect, it, vi } from 'vitest';
import { ok } from '../../core/result';
import { fetchNewestResumeText } from './resumeService';

let listed: unknown = [];
vi.mock('../../core/api/client', () => ({
  API_BASE: 'http://127.0.0.1:8000/api/app/',
  get: async () => ok(listed),
  post: async () => ok({}),
}));

describe("the newest resume's stored text", () => {
  it.each<[string, unknown, string]>([
    [
      'the first record gives its text',
      [
        { id: 2, parsed_text: '新' },
        { id: 1, parsed_text: '旧' },
      ],
      '新',
    ],
    ['another member out of shape does not hide it', [{ id: 2, status: 5, parsed_text: '新' }], '新'],
    ['a text that is not one reads as empty', [{ id: 2, parsed_text: 12 }], ''],
    ['a first item that is no record', [['新'], { parsed_text: '旧' }], ''],
    ['an empty list', [], ''],
    ['a payload that is not a list', { parsed_text: '新' }, ''],
  ])('%s', async (_case, payload, text) => {
    listed = payload;
    expect(await fetchNewestResumeText()).toEqual({ ok: true, value: text });
  });
});
