import { describe, expect, it } from 'vitest';
import { nextActiveRow, searchKey, searchRows, showsUnreadDot } from './searchRules';

const date = (value: string | undefined) => (value ? `date(${value})` : '');

const job = (id: number, title: string, company = '', jd_text = '') => ({ id, title, company, jd_text });

describe('global search', () => {
  it.each([
    [
      'capitals and outer spaces find a mixed-case title',
      '  PRODUCT ',
      [job(1, 'Senior Product Manager', '星河')],
      [['Senior Product Manager', '星河']],
    ],
    [
      'the JD text is searched too',
      'kafka',
      [job(1, '后端工程师', '', '熟悉 Kafka 与 Redis')],
      [['后端工程师', '目标岗位']],
    ],
    ['title, company and JD are joined with single spaces', 'a b', [job(1, 'a', 'b')], [['a', 'b']]],
    [
      'an absent company and JD count as empty text',
      'x',
      [
        { id: 2, title: 'x' },
        { id: 3, title: 'y' },
      ],
      [['x', '目标岗位']],
    ],
  ])('%s', (_case, text, jobs, expected) => {
    const rows = searchRows(searchKey(text), { jobs, questions: [], interviews: [] }, date);
    expect(rows.map((row) => [row.title, row.detail])).toEqual(expected);
    expect(rows.every((row) => row.kind === '岗位' && row.target === 'jobs')).toBe(true);
  });

  it('lists 7 jobs and the first 3 of 5 questions', () => {
    const jobs = Array.from({ length: 7 }, (_, i) => job(i, `产品经理 ${i}`));
    const questions = Array.from({ length: 5 }, (_, i) => ({
      id: i,
      content: `题目 ${i}`,
      answer_guide: '谈谈产品经理的职责',
    }));
    const rows = searchRows('产品经理', { jobs, questions, interviews: [] }, date);
    expect(rows).toHaveLength(10);
    expect(rows.slice(7).map((row) => [row.kind, row.title, row.detail, row.target])).toEqual(
      [0, 1, 2].map((i) => ['题目', `题目 ${i}`, 'AI 面试题', 'questions']),
    );
  });

  it('shows a job, a question and a record with their details', () => {
    const rows = searchRows(
      '星河',
      {
        jobs: [job(1, '数据分析师', ''), job(2, '星河 PM', '星河科技')],
        questions: [{ id: 3, content: '介绍星河项目' }],
        interviews: [{ id: 4, job_title: '', job_company: '星河', create_datetime: '2024-03-07T09:05:00+08:00' }],
      },
      date,
    );
    expect(rows).toEqual([
      { kind: '岗位', title: '星河 PM', detail: '星河科技', target: 'jobs' },
      { kind: '题目', title: '介绍星河项目', detail: 'AI 面试题', target: 'questions' },
      { kind: '记录', title: '综合面试', detail: 'date(2024-03-07T09:05:00+08:00)', target: 'records' },
    ]);
  });

  it('an empty or blank field shows no list', () => {
    expect(searchKey(' \u3000 ')).toBe('');
    expect(searchRows('', { jobs: [job(1, 'a')], questions: [], interviews: [] }, date)).toEqual([]);
  });
});

describe('notice dot', () => {
  it.each([
    [true, [{ is_read: true }, { is_read: false }], true],
    [false, [{ is_read: false }], false],
    [true, [{ is_read: true }, {}], false],
  ])('notifications %s with %j', (on, notices, expected) => {
    expect(showsUnreadDot(on, notices)).toBe(expected);
  });
});

describe('moving through the results by keyboard', () => {
  it.each([
    ['down from none takes the first', -1, 'ArrowDown', 3, 0],
    ['down moves on', 0, 'ArrowDown', 3, 1],
    ['down from the last wraps to the first', 2, 'ArrowDown', 3, 0],
    ['up from none takes the last', -1, 'ArrowUp', 3, 2],
    ['up from the first wraps to the last', 0, 'ArrowUp', 3, 2],
    ['Home and End jump', 1, 'End', 3, 2],
    ['Home jumps to the first', 2, 'Home', 3, 0],
    ['a list that shrank keeps the row in range', 5, 'a', 2, 1],
    ['no rows, nothing highlighted', 1, 'ArrowDown', 0, -1],
  ])('%s', (_case, current, key, count, expected) => {
    expect(nextActiveRow(current, key, count)).toBe(expected);
  });
});
