import { describe, expect, it } from 'vitest';
import { isJob, isUsage } from './generated/checks';
import { readList, readRecord } from './readRecord';

const job = {
  id: 7,
  title: '前端工程师',
  company: '甲公司',
  salary: '20–30K',
  experience: '3–5年',
  education: '本科',
  jd_text: 'JD',
  ai_description: '',
  responsibilities: ['开发'],
  requirements: [],
  skills: ['React'],
  source: 'manual',
  create_datetime: '2026-01-02T03:04:05',
  update_datetime: '2026-01-02T03:04:05',
};

describe('reading a record through its generated check', () => {
  it.each([
    ['a record as sent is read whole', job, job],
    ['extra members stay', { ...job, pinned: true }, { ...job, pinned: true }],
    ['a member of another type is left out', { ...job, title: 5 }, { ...job, title: undefined }],
    ['a list with one wrong item is left out whole', { ...job, skills: ['React', 3] }, { ...job, skills: undefined }],
    ['missing members stay missing, the rest is read', { id: 1, title: 'x' }, { id: 1, title: 'x' }],
    ['a member named with a slash is found', { ...job, 'a/b': 1 }, { ...job, 'a/b': 1 }],
  ])('%s', (_case, value, expected) => {
    const read = readRecord(isJob, value);
    expect(JSON.parse(JSON.stringify(read))).toEqual(JSON.parse(JSON.stringify(expected)));
  });

  it('checks nested records', () => {
    const usage = { total: 3, interview_seconds: 0, interview_count: 0, items: [{ source: 'x', total: 3 }], daily: [] };
    expect(readRecord(isUsage, usage)).toBe(usage);
    expect(readRecord(isUsage, { ...usage, daily: [{ date: 1, total: 3 }] })).toEqual({ ...usage, daily: undefined });
  });

  it.each([null, undefined, 'text', 3, [job]])('%j is no record', (value) => {
    expect(readRecord(isJob, value)).toBeNull();
  });

  it('reads a list in order, skipping what is no record', () => {
    expect(readList(isJob, [job, null, 'x', { id: 2 }])).toEqual([job, { id: 2 }]);
    expect(readList(isJob, { results: [job] })).toEqual([]);
  });
});
