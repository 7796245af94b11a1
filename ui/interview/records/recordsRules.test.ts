import { describe, expect, it } from 'vitest';
import { pageItems } from '../../../core/display';
import type { InterviewRecord } from './interviewRecord';
import {
  clampPage,
  durationText,
  headLine,
  radarDimensions,
  readAnswerFeedback,
  readReview,
  readStrongerAnswer,
  recordCounts,
  statusText,
  titleText,
  transcriptCounts,
} from './recordsRules';
import { reviewFileName, reviewMarkdown } from './reviewMarkdown';

const record = (members: Partial<InterviewRecord> = {}): InterviewRecord => ({ id: '1', ...members });
const nine = Array.from({ length: 9 }, (_, i) => record({ id: String(i + 1) }));
const turns = (roles: string[]) => roles.map((role, i) => ({ role, content: `第${i}句` }));

describe('records paging', () => {
  it.each([
    [1, 8, ['1', '8']],
    [2, 1, ['9', '9']],
  ])('nine records: page %i holds %i', (page, size, [first, last]) => {
    const rows = pageItems(nine, page, 8);
    expect(rows).toHaveLength(size);
    expect([rows[0]!.id, rows.at(-1)!.id]).toEqual([first, last]);
  });

  it.each([
    // [page, records left, page shown]
    [2, 8, 1], // the last record of page 2 was deleted
    [3, 9, 2],
    [2, 9, 2],
    [2, 0, 1], // nothing left: the first page with its empty view
    [0, 9, 1],
  ])('page %i with %i records shows page %i', (page, count, shown) => {
    expect(clampPage(page, count)).toBe(shown);
  });
});

describe('record texts', () => {
  it.each([
    [754, '12分34秒'],
    [3725, '62分5秒'],
    [59, '0分59秒'],
    [null, '0分0秒'],
    [undefined, '0分0秒'],
  ])('duration %s reads %s', (seconds, text) => {
    expect(durationText(record({ duration_seconds: seconds as number | null | undefined }))).toBe(text);
  });

  it.each([
    [{ job_title: '前端工程师', status: 'completed' }, '前端工程师', '已复盘'],
    [{ job_title: null, status: 'reviewing' }, '综合面试', '进行中'],
    [{ job_title: '', status: null }, '综合面试', '进行中'],
  ])('%j has title %s and status %s', (members, title, status) => {
    const r = record(members as Partial<InterviewRecord>);
    expect([titleText(r), statusText(r)]).toEqual([title, status]);
  });

  it('counts transcript entries and user turns for the head line', () => {
    const r = record({
      duration_seconds: 125,
      transcript: turns(['assistant', 'user', 'assistant', 'user', 'assistant', 'user', 'assistant']),
    });
    expect(transcriptCounts(r)).toEqual({ entries: 7, answers: 3 });
    expect(headLine(r)).toBe('2分5秒 · 7 条对话 · 3 次回答');
    expect(transcriptCounts(record({ transcript: null }))).toEqual({ entries: 0, answers: 0 });
  });

  it('counts interviews, analyses, practised and favourite questions', () => {
    const questions = [
      { id: 1, practice_count: 2, is_favorite: true },
      { id: 2, practice_count: 0, is_favorite: false },
      { id: 3, practice_count: null, is_favorite: 'true' },
      { id: 4, practice_count: 1 },
    ];
    expect(recordCounts(nine, [{ id: 1 }, { id: 2 }], questions)).toEqual({
      interviews: 9,
      analyses: 2,
      practised: 2,
      favourites: 1,
    });
  });
});

describe('review reading', () => {
  it.each([undefined, null, 'oops', []])('an absent review (%j) reads as an empty one', (review) => {
    expect(readReview(record({ review }))).toEqual({
      dimensions: [],
      summary: '',
      highlights: [],
      improvements: [],
      delivery: null,
      answerFeedback: [],
      strongerAnswer: null,
    });
  });

  it('draws the first six of seven dimensions and keeps all seven for the paragraphs', () => {
    const dimensions = Array.from({ length: 7 }, (_, i) => ({
      title: `能力${i + 1}`,
      score: i === 6 ? null : 60 + i,
      analysis: 'x',
    }));
    const review = readReview(record({ review: { dimensions } }));
    expect(review.dimensions).toHaveLength(7);
    expect(review.dimensions[6]!.score).toBe(0);
    expect(radarDimensions(review).map((d) => d.title)).toEqual(['能力1', '能力2', '能力3', '能力4', '能力5', '能力6']);
  });

  it('reads a delivery member with missing figures as zeros', () => {
    const review = readReview(
      record({
        review: { delivery: { chars_per_minute: 210, fillers: [{ word: '嗯', count: 3 }], tips: ['放慢语速'] } },
      }),
    );
    expect(review.delivery).toMatchObject({
      chars_per_minute: 210,
      filler_count: 0,
      fillers: [{ word: '嗯', count: 3 }],
      tips: ['放慢语速'],
      answers: [],
    });
  });
});

describe('per-answer feedback and the rewritten answer', () => {
  const feedback = {
    question: '讲一次冲突',
    quote: '我们沟通了',
    score: 42,
    strength: '正面回应了问题',
    fix: '补充结果',
  };

  it.each([
    ['missing', undefined, []],
    ['not a list', { 0: feedback }, []],
    ['items of the wrong type', ['讲一次冲突', 7, null, []], []],
    ['an item with nothing to say', [{ question: '讲一次冲突', score: 50 }], []],
    ['a normal list', [feedback], [feedback]],
    // A score the service left out is no score, not 0; a numeric string is still read.
    [
      'missing or odd members',
      [
        { quote: '我们沟通了', score: 'abc', strength: null, fix: ['x'] },
        { fix: '补充结果', score: '75' },
      ],
      [
        { question: '', quote: '我们沟通了', score: null, strength: '', fix: '' },
        { question: '', quote: '', score: 75, strength: '', fix: '补充结果' },
      ],
    ],
  ])('feedback: %s', (_, value, expected) => {
    expect(readAnswerFeedback(value)).toEqual(expected);
  });

  it.each([
    ['missing', undefined, null],
    ['a number', 3, null],
    ['an object without a rewrite', { question: '讲一次冲突', original: '我们沟通了', improved: ['x'] }, null],
    ['blank text', '  ', null],
    ['bare text', ' 改写后的回答 ', { question: '', original: '', rewrite: '改写后的回答' }],
    [
      'a normal object',
      { index: 3, question: '讲一次冲突', original: '我们沟通了', improved: '**行动（A）**\n- 我们沟通了' },
      { question: '讲一次冲突', original: '我们沟通了', rewrite: '**行动（A）**\n- 我们沟通了' },
    ],
    [
      'an object with wrong members',
      { question: 5, original: {}, improved: '改写' },
      { question: '5', original: '', rewrite: '改写' },
    ],
  ])('rewrite: %s', (_, value, expected) => {
    expect(readStrongerAnswer(value)).toEqual(expected);
  });
});

describe('review export', () => {
  it('writes every section, the delivery and the transcript, and falls back for missing parts', () => {
    const full = reviewMarkdown(
      record({
        job_title: '数据分析师',
        score: 78,
        duration_seconds: 754,
        create_datetime: '2026-03-07 09:05:00',
        transcript: [
          { role: 'assistant', content: '请介绍一下自己' },
          { role: 'user', content: '我做了三年\n数据分析' },
        ],
        review: {
          dimensions: [{ title: '专业能力', score: 80, analysis: '覆盖 3/5 个关键词' }],
          summary: '整体表现良好。',
          highlights: ['结构清晰'],
          improvements: [],
          delivery: {
            chars_per_minute: 180,
            filler_count: 2,
            fillers: [{ word: '然后', count: 2 }],
            short_answers: 1,
            long_answers: 0,
            tips: ['少用“然后”'],
          },
          answer_feedback: [
            {
              question: '请介绍一下自己',
              quote: '我做了三年\n数据分析',
              score: 61,
              strength: '讲到了年限',
              fix: '补充代表项目',
            },
          ],
          stronger_answer: {
            question: '请介绍一下自己',
            original: '我做了三年\n数据分析',
            improved: '**结果（R）**\n（请补充：真实数据）',
          },
        },
      }),
    );
    for (const piece of [
      '# 面试复盘：数据分析师',
      '面试时间：2026-03-07 09:05',
      '综合评分：78',
      '面试时长：12分34秒',
      '**专业能力 · 80**：覆盖 3/5 个关键词',
      '## 总体评价',
      '整体表现良好。',
      '## 表达节奏',
      '平均语速：180 字/分钟',
      '然后×2',
      '- 少用“然后”',
      '## 表现亮点',
      '- 结构清晰',
      '## 提升建议',
      '暂无真实分析内容',
      '## 逐题反馈',
      '### 请介绍一下自己 · 61 分',
      '> 我做了三年 数据分析',
      '- 亮点：讲到了年限',
      '- 改进：补充代表项目',
      '## 参考改写',
      '> 我做了三年\n> 数据分析',
      '**结果（R）**\n（请补充：真实数据）',
      '**面试官**：',
      '**我**：',
      '我做了三年\n数据分析',
    ]) {
      expect(full).toContain(piece);
    }
    const empty = reviewMarkdown(record({ review: null }));
    expect(empty).toContain('# 面试复盘：综合面试');
    expect(empty).toContain('正在分析生成数据中');
    expect(empty).not.toContain('## 五维能力表现');
    expect(empty).not.toContain('## 表达节奏');
    expect(empty).not.toContain('## 逐题反馈');
    expect(empty).not.toContain('## 参考改写');
  });

  it('names the file after the job, without characters a file system refuses', () => {
    expect(reviewFileName(record({ job_title: 'C/C++ 工程师: "后端"' }))).toBe('面试复盘-C_C++ 工程师_ _后端_.md');
    expect(reviewFileName(record({ job_title: '产品经理', create_datetime: '2026-03-07 09:05:00' }))).toBe(
      '面试复盘-产品经理-0307-0905.md',
    );
  });
});
