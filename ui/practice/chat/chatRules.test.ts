import { describe, expect, it } from 'vitest';
import { NO_RESUME, RESUME_TOO_THIN, type ChatMessage } from './chat';
import { askBody, effectiveJobId, jdLine, jobChoiceLabel, profileLetterCount, resumeGate } from './chatRules';

describe('resume gate', () => {
  it.each<[string, unknown[], string | null]>([
    ['no resume', [], NO_RESUME],
    ['absent profile', [{ id: 1 }], RESUME_TOO_THIN],
    ['null profile', [{ id: 1, parsed_data: null }], RESUME_TOO_THIN],
    ['empty profile', [{ id: 1, parsed_data: {} }], RESUME_TOO_THIN],
    [
      'member names alone with 30 letters pass',
      [{ id: 1, parsed_data: { abcdefghijklmno: '', pqrstuvwxyzabcd: null } }],
      null,
    ],
    // {"abcdefghij":"","klmnopqrst":""} has 20 letters: too thin.
    ['member names with 20 letters', [{ id: 1, parsed_data: { abcdefghij: '', klmnopqrst: '' } }], RESUME_TOO_THIN],
    [
      'a filled profile',
      [{ id: 1, parsed_data: { name: '张伟', summary: '五年后端开发经验，熟悉分布式系统与高并发服务设计' } }],
      null,
    ],
    [
      'only the first resume counts',
      [
        { id: 1, parsed_data: {} },
        { id: 2, parsed_data: { summary: 'x'.repeat(40) } },
      ],
      RESUME_TOO_THIN,
    ],
  ])('%s', (_case, resumes, message) => {
    expect(resumeGate(resumes as never)).toBe(message);
  });

  it.each<[unknown, number]>([
    [undefined, 0],
    [{}, 0],
    // Punctuation and spaces go; the escape of a line break adds the letter n; true/null count as words.
    [{ a: '甲 乙\n丙' }, 1 + 3 + 1],
    [{ ok: true, no: null }, 2 + 4 + 2 + 4],
    [{ n: 12.5 }, 1 + 3],
  ])('%j holds %i letters and digits', (data, count) => {
    expect(profileLetterCount(data)).toBe(count);
  });
});

describe('job choice', () => {
  const jobs = [{ id: 4 }, { id: 9 }];
  it.each([
    ['', '4'],
    ['9', '9'],
    ['77', '77'],
  ])('chosen %j shows %j', (chosen, shown) => {
    expect(effectiveJobId(chosen, jobs)).toBe(shown);
  });
  it('stays empty without jobs', () => expect(effectiveJobId('', [])).toBe(''));
  it('labels a job without company with a trailing separator', () => {
    expect(jobChoiceLabel({ title: '后端工程师', company: '' })).toBe('后端工程师 · ');
    expect(jobChoiceLabel({ title: '后端工程师', company: '星河科技' })).toBe('后端工程师 · 星河科技');
  });
  it.each([
    [undefined, '暂无 JD 描述'],
    [{ jd_text: '' }, '暂无 JD 描述'],
    [{ jd_text: '负责支付系统' }, '负责支付系统'],
  ])('JD line of %j', (job, line) => expect(jdLine(job)).toBe(line));
});

describe('history', () => {
  it('carries every earlier message in order, a failed question included', () => {
    const earlier: ChatMessage[] = [
      { role: 'user', content: '帮我准备自我介绍' },
      { role: 'assistant', content: '### 自我介绍' },
      { role: 'user', content: '没有回答的问题' },
    ];
    expect(askBody('  再追问一次 \n', [])).toEqual({ question: '再追问一次', history: [] });
    expect(askBody('为什么选择这家公司', earlier)).toEqual({ question: '为什么选择这家公司', history: earlier });
  });
});
