import { describe, expect, it } from 'vitest';
import { countLettersAndDigits, entryCaption, hasEnoughContent, profileText, readResumeReport } from './analysisRules';
import { matchGate, resumeAnalysisGate } from './gateRules';
import { storedCompleteness } from './storedCompleteness';

describe('completeness gates', () => {
  it.each([
    [0, 'refuse', 'refuse'],
    [19, 'refuse', 'refuse'],
    [20, 'confirm', 'confirm'],
    [49, 'confirm', 'confirm'],
    [50, 'go', 'go'],
    [100, 'go', 'go'],
  ])('%i%%: analysis %s, match %s', (percent, analysis, match) => {
    expect(resumeAnalysisGate(percent).kind).toBe(analysis);
    expect(matchGate(percent).kind).toBe(match);
  });

  it('asks with the percentage in each question', () => {
    expect(resumeAnalysisGate(19)).toEqual({
      kind: 'refuse',
      question: '当前在线简历完成度为 19%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？',
    });
    expect(resumeAnalysisGate(20)).toEqual({
      kind: 'confirm',
      question: '当前在线简历完成度仅 20%，分析结果可能不准确，是否继续？',
    });
    expect(matchGate(19)).toEqual({
      kind: 'refuse',
      question: '当前在线简历完成度为 19%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？',
    });
    expect(matchGate(49)).toEqual({
      kind: 'confirm',
      question: '当前在线简历完成度仅 49%，是否仍要进行岗位匹配分析？',
    });
  });

  it.each<[string, Record<string, unknown>[], number]>([
    ['no resume counts as 0', [], 0],
    ['a resume without a profile counts as 0', [{ id: 1 }], 0],
    // Blank editor entries would lift an unread profile; the stored record is measured as it is.
    ['an empty stored profile is 0', [{ id: 1, parsed_data: {} }], 0],
    [
      'only the first record counts',
      [
        { id: 2, parsed_data: { name: '李娜' } },
        { id: 1, parsed_data: { name: 'x', email: 'y', summary: 'z' } },
      ],
      6,
    ],
  ])('stored completeness: %s', (_case, resumes, expected) => {
    expect(storedCompleteness(resumes)).toBe(expected);
  });
});

describe('the profile text sent for analysis', () => {
  it.each<[string, Record<string, unknown>[], string, boolean]>([
    ['no resume sends an empty record, which is refused', [], '{}', false],
    ['a profile that is no record is an empty record', [{ id: 1, parsed_data: 'x' }], '{}', false],
    [
      'key names count, so any saved profile passes',
      [{ id: 1, parsed_data: { name: '', mobile: '', email: '', gender: '' } }],
      '{"name":"","mobile":"","email":"","gender":""}',
      true,
    ],
  ])('%s', (_case, resumes, text, enough) => {
    expect(profileText(resumes)).toBe(text);
    expect(hasEnoughContent(text)).toBe(enough);
  });

  it.each([
    ['{"a": "  ，。!?"}', 1],
    ['李娜 2024 abc', 9],
    ['١٢ Ωψ', 4],
  ])('counts letters and digits of %s', (text, count) => {
    expect(countLettersAndDigits(text)).toBe(count);
  });
});

describe('reading a resume report', () => {
  it.each<[string, unknown]>([
    ['null', null],
    ['an empty record', {}],
    ['a list', [1]],
    ['a text', '报告'],
  ])('%s is no report', (_case, answer) => {
    expect(readResumeReport(answer)).toBeNull();
  });

  it('defaults the score, keeps texts and reads records or lines as list items', () => {
    expect(
      readResumeReport({
        summary: '整体较好',
        highlights: ['有量化成果', ''],
        issues: '缺少联系方式\n个人优势过长',
        suggestions: [{ content: '补充邮箱' }, 3],
      }),
    ).toEqual({
      score: 0,
      summary: '整体较好',
      highlights: ['有量化成果'],
      issues: ['缺少联系方式', '个人优势过长'],
      suggestions: ['补充邮箱', '3'],
    });
  });

  it.each([
    [false, false, 'AI 分析简历'],
    [true, false, '正在读取…'],
    [false, true, '正在分析…'],
    [true, true, '正在分析…'],
  ])('entry caption reading=%s busy=%s', (reading, busy, caption) => {
    expect(entryCaption(reading, busy)).toBe(caption);
  });
});
