import { describe, expect, it } from 'vitest';
import {
  addTag,
  choiceValue,
  dateControlValue,
  keptValueNote,
  moveModule,
  removeTag,
  savedStatus,
  textBoxRows,
} from './editorRules';
import { DEFAULT_MODULE_ORDER, GENDER_OPTIONS, readProfile, type ResumeProfile } from './profileModel';
import { hasFillContent, longEnough, mergeFillAnswer, profileAfterPageFill, usableParsedText } from './smartFillRules';

describe('module order', () => {
  it.each([
    ['target', 1, ['basic', 'target', 'education']],
    ['target', -1, ['target', 'basic', 'education']],
    ['honors', 1, ['target', 'basic', 'education']],
    ['basic', -1, ['basic', 'target', 'education']],
  ] as const)('%s moved by %i', (key, step, firstThree) => {
    expect(moveModule(DEFAULT_MODULE_ORDER, key, step).slice(0, 3)).toEqual(firstThree);
  });
});

describe('tags and small rules', () => {
  it.each([
    [['PMP'], ' CET-6 ', ['PMP', 'CET-6']],
    [['PMP'], 'PMP', ['PMP']],
    [['PMP'], '   ', ['PMP']],
  ])('adding to %j the input %j', (tags, input, expected) => {
    expect(addTag(tags, input)).toEqual(expected);
  });

  it('removes every equal tag', () => {
    expect(removeTag(['PMP', 'CET-6', 'PMP'], 'PMP')).toEqual(['CET-6']);
  });

  it.each([
    ['', 4],
    ['a', 4],
    ['1\n2\n3', 5],
  ])('text box for %j has %i rows', (text, rows) => {
    expect(textBoxRows(text)).toBe(rows);
  });

  it('shows only full dates and listed options, keeping the stored value elsewhere', () => {
    expect([dateControlValue('2020-05-01'), dateControlValue('2020-05'), dateControlValue('至今')]).toEqual([
      '2020-05-01',
      '',
      '',
    ]);
    expect([choiceValue('女', GENDER_OPTIONS), choiceValue('保密', GENDER_OPTIONS)]).toEqual(['女', '']);
  });

  it.each([
    ['2014-09', '', '已识别：2014-09'],
    ['至今', '', '至今'],
    ['Present', '', 'Present'],
    ['2020-05-01', '2020-05-01', ''],
    ['', '', ''],
  ])('a control showing %j as %j notes %j beside it', (value, shown, note) => {
    expect(keptValueNote(value, shown)).toBe(note);
  });

  it('writes the save time on the 24-hour clock', () => {
    expect(savedStatus('auto', new Date(2026, 0, 2, 14, 5))).toBe('已自动保存 14:05');
    expect(savedStatus('manual', new Date(2026, 0, 2, 9, 7))).toBe('手动保存成功 09:07');
  });
});

describe('smart fill in the editor', () => {
  const form = (): ResumeProfile => ({
    ...readProfile({
      name: '张三',
      honors: ['PMP'],
      custom_fields: [{ id: 'c', title: '博客', value: 'x' }],
      module_settings: { honors: false },
    }),
    education: [{ id: 'e', name: '北大', secondary: '', role: '', start_date: '', end_date: '', content: '' }],
  });

  it('keeps what the answer leaves empty and replaces what it carries', () => {
    const merged = mergeFillAnswer(form(), {
      name: '',
      mobile: 13800000000,
      title: '产品经理',
      resume_photo_url: 'http://x/p.jpg',
      education: [],
      experience: [{ company: '远山科技', position: '产品经理' }],
      summary: '踏实',
    });
    expect(merged).toMatchObject({
      name: '张三',
      mobile: '13800000000',
      target_title: '产品经理',
      avatar: 'http://x/p.jpg',
      summary: '踏实',
    });
    expect(merged.education).toHaveLength(1);
    expect(merged.education[0]).toMatchObject({ name: '', content: '' });
    expect(merged.work[0]).toMatchObject({ name: '远山科技', role: '产品经理' });
    expect(merged.honors).toEqual(['PMP']);
    expect(merged.custom_fields).toEqual([{ id: 'c', title: '博客', value: 'x' }]);
    expect(merged.module_settings.honors).toBe(false);
  });

  it('the page fill puts in what the file supplied and keeps what a file cannot hold', () => {
    const stored = {
      name: '张三',
      avatar: 'data:image/png;base64,AAAA',
      expected_salary: '20K',
      custom_fields: [{ id: 'c', title: '博客', value: 'x' }],
      module_settings: { honors: false },
      module_collapsed: { work: true },
      module_order: ['basic', 'target'],
      work: [{ name: '旧公司' }],
      experience: [{ company: '更旧的公司' }],
      title: '旧岗位',
    };
    const next = profileAfterPageFill(stored, {
      name: '李四',
      target_title: '产品经理',
      work: [{ name: '远山科技' }],
      education: [],
      summary: '',
    });
    expect(next).toEqual({
      name: '李四',
      avatar: 'data:image/png;base64,AAAA',
      expected_salary: '20K',
      custom_fields: stored.custom_fields,
      module_settings: { honors: false },
      module_collapsed: { work: true },
      module_order: ['basic', 'target'],
      work: [{ name: '远山科技' }],
      target_title: '产品经理',
    });
    expect(profileAfterPageFill(null, { name: '李四' })).toEqual({ name: '李四' });
  });

  it('replaces the tags only with a list', () => {
    expect(mergeFillAnswer(form(), { certificates: [{ name: 'CET-6' }] }).honors).toEqual(['CET-6']);
    expect(mergeFillAnswer(form(), { honors: 'CET-6' }).honors).toEqual(['PMP']);
    expect(mergeFillAnswer(form(), { work: 0 }).work).toEqual(
      form().work.map((e) => ({ ...e, id: expect.any(String) })),
    );
  });

  it.each([
    [null, false],
    ['', false],
    ['文字', false],
    [{}, false],
    [[], false],
    [{ name: '' }, true],
  ])('answer %j has content: %s', (answer, expected) => {
    expect(hasFillContent(answer)).toBe(expected);
  });

  it.each([
    ['  张伟 电话 13800138000 Java 开发工程师  ', '张伟 电话 13800138000 Java 开发工程师'],
    ['{"name":"张伟","summary":"很长的一段文字很长的一段文字"}', ''],
    ['图片简历等待OCR识别，请稍后刷新，这段文字足够长了', ''],
    [undefined, ''],
  ])('stored text %j is usable as %j', (stored, expected) => {
    expect(usableParsedText(stored)).toBe(expected);
  });

  it('counts characters, not code units', () => {
    expect(longEnough(' 一二三四五六七八九十一二三四五六七八九十 ')).toBe(true);
    expect(longEnough('一二三四五六七八九十一二三四五六七八九')).toBe(false);
    expect(longEnough('𠀀'.repeat(19))).toBe(false);
  });
});
