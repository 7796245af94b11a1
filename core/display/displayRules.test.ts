import { describe, expect, it } from 'vitest';
import { clockTime, minutesAndSeconds, shortDateTime } from './timeForms';
import { groupNumber } from './numberGrouping';
import { sourceLabel } from './sourceLabels';
import { pageCount, pageItems } from './pagerRules';

describe('time forms', () => {
  it.each([
    [0, '0分0秒', '00:00'],
    [5, '0分5秒', '00:05'],
    [59, '0分59秒', '00:59'],
    [125, '2分5秒', '02:05'],
    [3725, '62分5秒', '62:05'],
  ])('%i s', (seconds, ms, clock) => {
    expect(minutesAndSeconds(seconds)).toBe(ms);
    expect(clockTime(seconds)).toBe(clock);
  });

  it.each([
    ['2024-03-07T09:05:00', '03/07 09:05'],
    ['2024-03-07 09:05:59', '03/07 09:05'],
    ['2024-12-31 23:59', '12/31 23:59'],
    ['2024-03-07', '03/07 00:00'],
    [null, ''],
    ['', ''],
    ['不是时间', '不是时间'],
  ])('short date-time of %j (local)', (value, shown) => expect(shortDateTime(value)).toBe(shown));

  it('converts a zoned time to the local zone', () => {
    const saved = process.env.TZ;
    process.env.TZ = 'Asia/Shanghai';
    try {
      expect(shortDateTime('2024-03-07T01:05:00Z')).toBe('03/07 09:05');
      expect(shortDateTime('2024-03-06T20:05:00-05:00')).toBe('03/07 09:05');
    } finally {
      if (saved === undefined) delete process.env.TZ;
      else process.env.TZ = saved;
    }
  });
});

describe('numbers and labels', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1,000'],
    [1234567, '1,234,567'],
    [-45678, '-45,678'],
    [1234.5, '1,234.5'],
  ])('groups %d as %s', (n, text) => expect(groupNumber(n)).toBe(text));

  it.each([
    ['job_match', '岗位匹配度'],
    ['smart_answer', '智能回答'],
    ['smart_fill', 'AI简历填充'],
    ['new_feature', 'new_feature'],
    ['toString', 'toString'],
    ['', '其他'],
    [undefined, '其他'],
  ])('source %j → %s', (key, label) => expect(sourceLabel(key)).toBe(label));
});

describe('pager', () => {
  it.each([
    [0, 8, 1],
    [8, 8, 1],
    [9, 8, 2],
    [17, 8, 3],
    [10, 5, 2],
  ])('%i items of %i per page make %i pages', (items, size, count) => expect(pageCount(items, size)).toBe(count));

  it('shows one page of items and nothing past the end', () => {
    const items = Array.from({ length: 9 }, (_, i) => i);
    expect(pageItems(items, 1)).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
    expect(pageItems(items, 2)).toEqual([8]);
    expect(pageItems(items, 3)).toEqual([]);
  });
});
