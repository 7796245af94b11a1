import { describe, expect, it } from 'vitest';
import { barPercents, fallbackUsage, itemValueText, readUsage, usageCards } from './usageRules';

const completed = (seconds: number | null) => ({ id: 1, status: 'completed', duration_seconds: seconds });

describe('usage figures', () => {
  it('builds the fallback from the user own records', () => {
    const usage = fallbackUsage(
      [
        { id: 1, analysis_type: 'resume' },
        { id: 2, analysis_type: 'resume' },
        { id: 3, analysis_type: 'job' },
      ],
      [completed(120), completed(60), completed(null), { id: 9, status: 'reviewing', duration_seconds: 600 }],
      Array.from({ length: 5 }, (_, i) => ({ id: i })),
    );
    expect(usage.items).toEqual([
      { source: 'resume_analysis', total: 2 },
      { source: 'question_generate', total: 5 },
      { source: 'interview_review', total: 3 },
    ]);
    expect(usageCards(usage, true)).toEqual([
      { label: 'AI 业务记录', value: '10' },
      { label: '模拟面试时长', value: '3分0秒' },
      { label: '面试次数', value: '3' },
      { label: '调用来源', value: '3' },
    ]);
    expect(usage.daily).toBeNull();
    expect(itemValueText(usage.items[1]!, true)).toBe('5 次');
  });

  it.each([
    [{ total: 1234567, items: [] }, 'Token 总用量', '1,234,567', '0'],
    [null, 'Token 总用量', '0', '0'],
    [{ total: null, items: [{ source: 'smart_answer', total: 5 }, null], daily: null }, 'Token 总用量', '0', '1'],
  ])('reads %j as total %s %s with %s sources', (payload, label, value, sources) => {
    const cards = usageCards(readUsage(payload), false);
    expect(cards[0]).toEqual({ label, value });
    expect(cards[3]!.value).toBe(sources);
  });

  it('scales bars by the largest entry, never dividing by less than 1', () => {
    expect(
      barPercents([
        { source: 'a', total: 50 },
        { source: 'b', total: 200 },
      ]),
    ).toEqual([25, 100]);
    expect(barPercents([{ source: 'a', total: 0 }])).toEqual([0]);
  });
});
