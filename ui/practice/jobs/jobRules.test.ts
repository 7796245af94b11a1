import { describe, expect, it } from 'vitest';
import {
  EMPTY_FORM,
  detailLine,
  jdCounter,
  mergeRecognition,
  recognitionBlocker,
  saveBody,
  splitLines,
  splitSkills,
  validateForSave,
  type JobForm,
} from './jobRules';
import { EXPERIENCE_OPTIONS, SALARY_OPTIONS } from '../../../core/jobs/job';

describe('line splitting', () => {
  it.each([
    [
      'two items on "；", an empty line, a third item',
      '负责需求分析；输出原型\n\n推动上线',
      ['负责需求分析', '输出原型', '推动上线'],
    ],
    ['an ASCII semicolon does not split', 'A; B', ['A; B']],
    ['pieces are trimmed and blanks dropped', '  一 \n\u3000\n；二；', ['一', '二']],
    ['an empty text gives no items', '', []],
  ])('%s', (_case, text, expected) => {
    expect(splitLines(text)).toEqual(expected);
  });
});

describe('skill splitting', () => {
  it.each([
    [
      'ASCII comma with space, full-width comma and 、',
      'SQL, Python，Axure、Figma',
      ['SQL', 'Python', 'Axure', 'Figma'],
    ],
    ['an ASCII semicolon keeps one keyword', 'SQL;Python', ['SQL;Python']],
    ['line feeds split and blanks drop', 'A\n\nB、 、C', ['A', 'B', 'C']],
  ])('%s', (_case, text, expected) => {
    expect(splitSkills(text)).toEqual(expected);
  });
});

describe('recognition merge', () => {
  const typed: JobForm = { ...EMPTY_FORM, title: '我的标题', education: '本科', jd_text: 'JD 原文', skills: '旧技能' };

  it.each<[string, unknown, Partial<JobForm>]>([
    [
      'an empty title keeps the typed one',
      { title: '', company: '星河科技' },
      { title: '我的标题', company: '星河科技' },
    ],
    ['numbers become text', { salary: 25, experience: 3 }, { salary: '25', experience: '3' }],
    ['an unlisted salary is kept as recognised', { salary: '20-30K·14薪' }, { salary: '20-30K·14薪' }],
    [
      'description wins over ai_description',
      { description: '短描述', ai_description: '另一段' },
      { ai_description: '短描述' },
    ],
    [
      'ai_description when description is empty',
      { description: '', ai_description: '另一段' },
      { ai_description: '另一段' },
    ],
    [
      'lists are joined with line feeds and 、',
      { responsibilities: ['甲', 2], requirements: [], skills: ['SQL', 'Axure'] },
      { responsibilities: '甲\n2', requirements: '', skills: 'SQL、Axure' },
    ],
    [
      'a non-list leaves the field alone',
      { skills: 'SQL', responsibilities: null },
      { skills: '旧技能', responsibilities: '' },
    ],
    ['education is never changed', { education: '硕士' }, { education: '本科' }],
    ['a non-object answer changes nothing', 'oops', {}],
  ])('%s', (_case, answer, expected) => {
    expect(mergeRecognition(typed, answer)).toEqual({ ...typed, ...expected });
  });

  it('fills the hidden fields of a new job, and saving sends them split', () => {
    const merged = mergeRecognition(
      { ...EMPTY_FORM, jd_text: 'JD' },
      {
        title: '产品经理',
        description: '负责 B 端产品',
        responsibilities: ['规划路线', '写需求'],
        requirements: ['3 年经验'],
        skills: ['SQL', 'Axure'],
      },
    );
    expect(saveBody(merged)).toEqual({
      title: '产品经理',
      company: '',
      salary: '',
      experience: '',
      education: '',
      jd_text: 'JD',
      ai_description: '负责 B 端产品',
      responsibilities: ['规划路线', '写需求'],
      requirements: ['3 年经验'],
      skills: ['SQL', 'Axure'],
    });
  });
});

describe('saving', () => {
  it.each<[string, Partial<JobForm>, Record<string, string>]>([
    [
      'a title of spaces and an empty JD give both messages',
      { title: '   ', jd_text: '' },
      { title: '请输入岗位名称', jd_text: '请输入完整岗位 JD' },
    ],
    ['a JD of ideographic spaces is blank', { title: 'PM', jd_text: '\u3000\n' }, { jd_text: '请输入完整岗位 JD' }],
    ['outer spaces are allowed', { title: '  PM  ', jd_text: 'JD' }, {}],
  ])('%s', (_case, form, expected) => {
    expect(validateForSave({ ...EMPTY_FORM, ...form })).toEqual(expected);
  });

  it('derives no more list items, and no longer items, than the service keeps', () => {
    // A long JD recognised line by line: 260 requirements the user never typed.
    const requirements = Array.from({ length: 260 }, (_, i) => `要求${i + 1}`).join('\n');
    const body = saveBody({
      ...EMPTY_FORM,
      title: 'PM',
      jd_text: 'JD',
      requirements,
      skills: `${'长'.repeat(2100)}、SQL`,
    });
    expect(body.requirements).toHaveLength(200);
    expect(body.requirements.at(-1)).toBe('要求200');
    expect(body.skills).toEqual(['长'.repeat(2000), 'SQL']);
  });

  it('sends texts untrimmed', () => {
    expect(saveBody({ ...EMPTY_FORM, title: '  PM  ', jd_text: ' JD ' })).toMatchObject({
      title: '  PM  ',
      jd_text: ' JD ',
    });
  });
});

describe('display', () => {
  it.each([
    [{ id: 1, company: '', salary: '', experience: '', education: '' }, '公司待完善 · '],
    [{ id: 1, company: '星河', salary: '20\u201330K', education: '本科' }, '星河 · 20\u201330K · 本科'],
  ])('detail line of %j', (job, expected) => {
    expect(detailLine(job)).toBe(expected);
  });

  it('offers the ranges with an en dash', () => {
    expect(SALARY_OPTIONS).toContain('10\u201315K');
    expect(EXPERIENCE_OPTIONS).toContain('1\u20133年');
    expect([...SALARY_OPTIONS, ...EXPERIENCE_OPTIONS].some((entry) => entry.includes('-'))).toBe(false);
  });
});

describe('JD length', () => {
  it.each<[string, string, string | null, string, boolean]>([
    ['blank', ' \n', '请先粘贴岗位 JD', '2/20000', false],
    ['at the limit', '岗'.repeat(20000), null, '20000/20000', false],
    [
      'one over, counted in characters not UTF-16 units',
      '𠀀'.repeat(20001),
      '岗位 JD 超过 20000 字，请删减后再整理',
      '20001/20000',
      true,
    ],
  ])('%s', (_case, jd, blocker, counter, over) => {
    expect(recognitionBlocker(jd)).toBe(blocker);
    expect(jdCounter(jd)).toEqual({ text: counter, over });
  });
});
