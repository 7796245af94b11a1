import { describe, expect, it } from 'vitest';
import type { AnalysisRecord } from '../../../core/records/records';
import { readTextList } from '../analysis/textForms';
import { effectiveSelection, initialSelection, readDimensions, readMatchReport, shownAnalysis } from './matchRules';

describe('reading dimensions', () => {
  it.each<[string, unknown, { title: string; score: number }[]]>([
    [
      'a list of records keeps title and score; a numeric text counts',
      [
        { title: '技能匹配', score: 80 },
        { title: '经验', score: '65' },
      ],
      [
        { title: '技能匹配', score: 80 },
        { title: '经验', score: 65 },
      ],
    ],
    [
      'a list element that is no record becomes its text with 0',
      ['沟通', 7, { title: '学历' }],
      [
        { title: '沟通', score: 0 },
        { title: '7', score: 0 },
        { title: '学历', score: 0 },
      ],
    ],
    [
      'a record maps title to a score or to {score}, in key order',
      { 技能匹配: 80, 经验: { score: 70 }, 学历: '高', 项目: { note: 1 } },
      [
        { title: '技能匹配', score: 80 },
        { title: '经验', score: 70 },
        { title: '学历', score: 0 },
        { title: '项目', score: 0 },
      ],
    ],
    ['a text gives nothing', '技能匹配 80', []],
    ['a number gives nothing', 80, []],
    ['absent gives nothing', undefined, []],
  ])('%s', (_case, value, expected) => {
    expect(readDimensions(value)).toEqual(expected);
  });
});

describe('reading keyword and suggestion lists', () => {
  it.each<[string, unknown, string[]]>([
    ['a list gives its elements in text form', ['Python', 3, 'SQL'], ['Python', '3', 'SQL']],
    ['a text splits at 、 ， and ,', 'Python、SQL，Tableau,Excel', ['Python', 'SQL', 'Tableau', 'Excel']],
    [
      'line feeds split too; pieces are trimmed and blanks dropped',
      ' 补充量化成果 \n\n，写清角色, ',
      ['补充量化成果', '写清角色'],
    ],
    ['an ASCII semicolon does not split', 'A;B', ['A;B']],
    ['a record gives nothing', { a: 'Python' }, []],
    ['a number gives nothing', 5, []],
    ['null gives nothing', null, []],
  ])('%s', (_case, value, expected) => {
    expect(readTextList(value)).toEqual(expected);
  });
});

describe('reading a match record', () => {
  it.each<[string, Record<string, unknown>, string[]]>([
    ['suggestions win', { suggestions: ['甲'], optimization_suggestions: '乙' }, ['甲']],
    [
      'absent suggestions fall back to a two-line text',
      { optimization_suggestions: '补充 SQL 项目\n量化留存提升' },
      ['补充 SQL 项目', '量化留存提升'],
    ],
    ['an empty suggestions list falls back as well', { suggestions: [], optimization_suggestions: ['乙'] }, ['乙']],
    ['neither gives no suggestions', {}, []],
  ])('%s', (_case, result, expected) => {
    expect(readMatchReport({ id: 1, result }).suggestions).toEqual(expected);
  });

  it('fills every gap with its stated default', () => {
    const report = readMatchReport({ id: 1, score: '72', result: 'not a record' });
    expect(report).toMatchObject({
      score: 72,
      jobTitle: '目标岗位',
      jobCompany: '',
      coverage: 0,
      dimensions: [],
      conclusion: '报告已生成',
      competitiveness: { score: 0, analysis: '' },
      coreKeywords: [],
      missingKeywords: [],
      suggestions: [],
    });
  });

  it('reads insights only from records and the conclusion from summary, else analysis', () => {
    const report = readMatchReport({
      id: 1,
      job_title: '数据分析师',
      job_company: '星河科技',
      result: {
        jd_coverage: 60,
        competitiveness: { score: 75, analysis: '技能扎实' },
        interview_risk: 40,
        summary: ' ',
        analysis: '基本匹配',
      },
    });
    expect(report).toMatchObject({
      jobTitle: '数据分析师',
      jobCompany: '星河科技',
      coverage: 60,
      conclusion: '基本匹配',
      competitiveness: { score: 75, analysis: '技能扎实' },
      interviewRisk: { score: 0, analysis: '' },
    });
  });
});

describe('choosing the job and the record', () => {
  const jobs = [
    { id: 11, title: '数据分析师' },
    { id: 12, title: '产品经理' },
  ];
  const analyses: AnalysisRecord[] = [
    { id: 1, analysis_type: 'resume' },
    { id: 2, analysis_type: 'match', job: 12, job_title: '产品经理' },
    { id: 3, analysis_type: 'match', job: '11', job_title: '数据分析师' },
    { id: 4, analysis_type: 'match', job: 11, job_title: '数据分析师（旧）' },
  ];

  it.each<[string, string | null, typeof jobs, string]>([
    ['the run store wins', '12', jobs, '12'],
    ['else the first job', null, jobs, '11'],
    ['else none', null, [], ''],
    ['a deleted job in the run store counts as none', '77', jobs, '11'],
  ])('initial selection: %s', (_case, stored, list, expected) => {
    expect(initialSelection(stored, list)).toBe(expected);
  });

  it('falls back to the first job while none is chosen', () => {
    expect(effectiveSelection('', jobs)).toBe('11');
    expect(effectiveSelection('12', jobs)).toBe('12');
    expect(effectiveSelection('', [])).toBe('');
    // The chosen job was deleted since: "新建分析" must not send it.
    expect(
      effectiveSelection(
        '12',
        jobs.filter((job) => job.id !== 12),
      ),
    ).toBe('11');
  });

  it.each<[string, readonly AnalysisRecord[], string, number | null]>([
    ['the newest match of the selected job, ids compared as text', analyses, '11', 3],
    ['another job analysed only: its report', analyses, '99', 2],
    ['no job selected: the first match', analyses, '', 2],
    ['no match record at all', [{ id: 1, analysis_type: 'resume' }], '11', null],
  ])('shown analysis: %s', (_case, list, selected, expectedId) => {
    expect(shownAnalysis(list, selected)?.id ?? null).toBe(expectedId);
  });
});
