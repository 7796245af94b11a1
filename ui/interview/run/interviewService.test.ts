import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ok } from '../../../core/result';
import { finishInterview, type RunEnding } from './interviewService';

const posted: { path: string; body: unknown }[] = [];
vi.mock('../../../core/api/client', () => ({
  post: async (path: string, body: unknown) => {
    posted.push({ path, body });
    return ok({});
  },
}));

describe('ending a run', () => {
  beforeEach(() => {
    posted.length = 0;
  });

  // The page, a run taken up from an earlier window and the shell's guard end through one call;
  // the service reads a missing member as "keep what you hold", so nothing extra may be sent.
  const transcript = [{ role: 'user' as const, content: '你好' }];
  it.each<[string, RunEnding | undefined, unknown]>([
    ['the page: transcript and time', { transcript, durationSeconds: 42 }, { transcript, duration_seconds: 42 }],
    ['a kept run: its time only', { durationSeconds: 0 }, { duration_seconds: 0 }],
    ['the guard: nothing', undefined, {}],
  ])('%s', async (_case, ending, body) => {
    await finishInterview('7/a', ending);
    expect(posted).toEqual([{ path: 'interviews/7%2Fa/finish/', body }]);
    expect(JSON.stringify(posted[0]!.body)).toBe(JSON.stringify(body));
  });
});
