import { describe, expect, it } from 'vitest';
import type { FilterKey, Question, SortKey } from './question';
import {
  canAnalyze,
  createBody,
  firstPositionOfPage,
  shownPage,
  importanceLabel,
  parseStoredAnalysis,
  positionLabel,
  statusLine,
  visibleQuestions,
  withEdit,
  withModelAnswer,
  withOwnAnswerBack,
  type AnswerDraft,
} from './questionRules';

// Delivered order: a, b, c, d, e, f. Times chosen so that newest-first is not the delivered order.
const BANK: Question[] = [
  { id: 'a', job: 7, importance: 2, is_favorite: true, create_datetime: '2026-03-02 10:00:00' },
  { id: 'b', job: '7', create_datetime: '2026-03-05 09:00:00' },
  { id: 'c', job: null, importance: 3, create_datetime: '2026-03-01 08:00:00' },
  { id: 'd', job: 8, importance: 1, is_favorite: false, create_datetime: '2026-03-04T12:00:00' },
  { id: 'e', job: 7, importance: 3, create_datetime: '2026-03-03 11:00:00' },
  { id: 'f', job: 7, importance: 2, is_favorite: true, create_datetime: '2026-03-02 10:00:00' },
];
const ids = (list: Question[]) => list.map((q) => String(q.id)).join('');

describe('visible questions', () => {
  it.each<[string, string, FilterKey, SortKey, string]>([
    ['all jobs keep general ones, newest first, equal times in delivered order', '', 'all', 'newest', 'bdeafc'],
    ['oldest first', '', 'all', 'oldest', 'cafedb'],
    ['a job compares ids as text and drops general ones', '7', 'all', 'newest', 'beaf'],
    ['favourites', '', 'favorite', 'newest', 'af'],
    ['importance 3', '', 'importance3', 'newest', 'ec'],
    ['importance 2', '7', 'importance2', 'newest', 'af'],
    ['absent importance counts under 普通', '', 'importance1', 'newest', 'bd'],
    ['by importance, ties keep delivered order, absent sorts as 1', '', 'all', 'importance', 'ceafbd'],
    ['a job without questions', '9', 'all', 'newest', ''],
  ])('%s', (_case, job, filter, sort, expected) => {
    expect(ids(visibleQuestions(BANK, job, filter, sort))).toBe(expected);
  });

  it('keeps questions with unreadable times where they were, and never changes the delivered list', () => {
    const list: Question[] = [
      { id: 'x', create_datetime: '2026-01-01 00:00:00' },
      { id: 'y', create_datetime: 'gestern' },
      { id: 'z' },
    ];
    const copy = structuredClone(list);
    expect(ids(visibleQuestions(list, '', 'all', 'newest'))).toBe('xyz');
    expect(list).toEqual(copy);
  });
});

describe('row numbering and status line', () => {
  it.each([
    [1, 0, '01'],
    [1, 7, '08'],
    [2, 0, '09'],
    [13, 0, '97'],
    [13, 2, '99'],
    [13, 3, '100'],
    [13, 7, '104'],
  ])('page %i row %i reads %s', (page, row, label) => {
    expect(positionLabel(firstPositionOfPage(page) + row)).toBe(label);
  });

  it.each([
    [1, 0, 1],
    [2, 9, 2],
    [2, 8, 1],
    [13, 104, 13],
    [13, 97, 13],
    [13, 96, 12],
  ])('page %i of %i questions shows page %i', (page, total, shown) => {
    expect(shownPage(page, total)).toBe(shown);
  });

  it.each<[Partial<Question>, string]>([
    [{ importance: 3, is_favorite: true, practice_count: 4 }, '★ 已收藏 · 非常重要 · 已练习 4 次'],
    [{ importance: 2 }, '重要 · 已练习 0 次'],
    [{ importance: 5, practice_count: 1 }, '普通 · 已练习 1 次'],
    [{}, '普通 · 已练习 0 次'],
  ])('%j', (fields, line) => {
    expect(statusLine({ id: 1, ...fields })).toBe(line);
  });

  it.each([
    [3, '非常重要'],
    [2, '重要'],
    [1, '普通'],
    [undefined, '普通'],
    ['x', '普通'],
  ])('importance %s is %s', (value, label) => {
    expect(importanceLabel(value)).toBe(label);
  });
});

describe('practice dialog rules', () => {
  it.each([
    ['x'.repeat(19), false],
    ['x'.repeat(20), true],
    [`   ${'答'.repeat(19)}  \n`, false],
    [`  ${'答'.repeat(20)}  `, true],
    // One astral character is two UTF-16 units.
    ['𠀀'.repeat(10), true],
  ])('analysis allowed for %j: %s', (answer, allowed) => {
    expect(canAnalyze(answer)).toBe(allowed);
  });

  it.each<[string | null, number | null]>([
    [null, null],
    ['not json', null],
    ['[1,2]', null],
    ['{"summary":"好"}', 0],
    ['{"score":82,"strengths":["条理清楚"],"suggestions":[]}', 82],
  ])('stored analysis %j gives score %s', (text, score) => {
    const analysis = parseStoredAnalysis(text);
    expect(analysis === null ? null : analysis.score).toBe(score);
  });

  it('sends trimmed texts and null for a general question', () => {
    expect(
      createBody({ job: '', category: 'frequent', importance: 2, content: '  为什么选择我们？ ', answer_guide: ' \n' }),
    ).toEqual({ job: null, category: 'frequent', importance: 2, content: '为什么选择我们？', answer_guide: '' });
  });

  it.each<[string, AnswerDraft, AnswerDraft]>([
    [
      'an empty answer leaves nothing to bring back',
      { answer: '', replaced: null },
      { answer: '模型', replaced: null },
    ],
    ['spaces are not an answer', { answer: '  \n', replaced: null }, { answer: '模型', replaced: null }],
    ["the user's text is kept", { answer: '我的回答', replaced: null }, { answer: '模型', replaced: '我的回答' }],
    [
      "a second model answer keeps the user's text, not the first model answer",
      { answer: '模型一', replaced: '我的回答' },
      { answer: '模型', replaced: '我的回答' },
    ],
  ])('model answer: %s', (_case, before, after) => {
    expect(withModelAnswer(before, '模型')).toEqual(after);
  });

  it("brings the user's text back once, and an edit forgets it", () => {
    const replaced = withModelAnswer(withEdit('我的回答'), '模型');
    expect(withOwnAnswerBack(replaced)).toEqual({ answer: '我的回答', replaced: null });
    expect(withOwnAnswerBack(withEdit('模型改'))).toEqual({ answer: '模型改', replaced: null });
  });
});
