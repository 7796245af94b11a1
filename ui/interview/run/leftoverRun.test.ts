import { describe, expect, it } from 'vitest';
import { leftoverRun, readStoredRun, storedRunText } from './leftoverRun';

const inProgress = {
  id: 41,
  job: 7,
  job_title: '后端开发工程师',
  status: 'in_progress',
  interview_type: 'video',
  transcript: [
    { role: 'assistant', content: '请介绍一下你自己。' },
    { role: 'user', content: '我做了五年后端。', elapsed_seconds: 95 },
    { role: 'assistant', content: '说说订单系统。' },
  ],
};
const finished = { id: 40, status: 'reviewing', transcript: [] };

describe('stored run', () => {
  it.each<[string | null, unknown]>([
    [null, null],
    ['not json', null],
    ['{"id":"","mode":"text","elapsed":3}', null],
    ['{"id":"9","mode":"radio","elapsed":3}', null],
    ['{"id":"9","mode":"text","elapsed":-4}', { id: '9', mode: 'text', elapsed: 0 }],
    [storedRunText({ id: '9', mode: 'voice', elapsed: 312 }), { id: '9', mode: 'voice', elapsed: 312 }],
  ])('%j reads as %j', (text, run) => {
    expect(readStoredRun(text)).toEqual(run);
  });
});

describe('leftover run', () => {
  it('offers the latest run still in progress with the stored counter and the service transcript', () => {
    const run = leftoverRun([finished, inProgress], { id: '41', mode: 'text', elapsed: 312 }, '', true)!;
    expect(run).toMatchObject({ id: '41', job: '7', elapsed: 312, remainingMinutes: 15, mode: 'text' });
    expect(run.transcript.map((entry) => entry.role)).toEqual(['assistant', 'user', 'assistant']);
  });

  it('without a stored counter (another computer, storage lost) counts from the last kept answer', () => {
    expect(leftoverRun([inProgress], { id: '99', mode: 'text', elapsed: 600 }, '', true)).toMatchObject({
      elapsed: 95,
      remainingMinutes: 19,
    });
  });

  it.each<[string, boolean | null, string]>([
    ['voice', true, 'voice'],
    ['video', true, 'voice'],
    ['voice', false, 'text'],
    ['video', null, 'voice'],
    ['text', true, 'text'],
  ])('a %s run comes back where transcription is %s as %s', (mode, transcription, resumed) => {
    const run = leftoverRun([inProgress], { id: '41', mode: mode as 'voice', elapsed: 1 }, '', transcription);
    expect(run?.mode).toBe(resumed);
  });

  it.each([
    ['nothing in progress', [finished], ''],
    ['the run on screen', [inProgress], '41'],
    ['no interviews', [], ''],
  ])('offers nothing for %s', (_case, list, running) => {
    expect(leftoverRun(list, null, running, true)).toBeNull();
  });

  it('has no time left past the planned length', () => {
    expect(leftoverRun([inProgress], { id: '41', mode: 'text', elapsed: 1500 }, '', true)?.remainingMinutes).toBe(0);
  });
});
