import { describe, expect, it } from 'vitest';
import completenessCases from '../../../contract/cases/profile_completeness.json';
import {
  DEFAULT_MODULE_ORDER,
  MODULE_KEYS,
  firstPresent,
  normalizeEntries,
  normalizeTags,
  profileCompleteness,
  readProfile,
} from './profileModel';

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const blank = { name: '', secondary: '', role: '', start_date: '', end_date: '', content: '' };

describe('first present value', () => {
  it.each([
    [{ a: '', b: 'x' }, 'x'],
    [{ a: null, b: 0 }, 0],
    [{ a: false, b: 'x' }, false],
    [{ a: [], b: ['x'] }, []],
    [{}, undefined],
  ])('%j gives %j', (record, expected) => {
    expect(firstPresent(record, ['a', 'b'])).toEqual(expected);
  });
});

describe('entry lists', () => {
  it.each([
    ['a blank text', '   '],
    ['an empty list', []],
    ['a record', { school: '北大' }],
    ['a number', 3],
    ['nothing', undefined],
  ])('%s reads as one blank entry', (_label, value) => {
    const entries = normalizeEntries(value);
    expect(entries).toHaveLength(1);
    expect(entries[0]).toMatchObject(blank);
    expect(entries[0]!.id).toMatch(UUID);
  });

  it('reads a text as the content of one entry', () => {
    expect(normalizeEntries(' 北京大学 本科 ')).toEqual([
      expect.objectContaining({ ...blank, content: '北京大学 本科' }),
    ]);
  });

  it('reads the alternative member names and keeps an existing id', () => {
    const [a, b, c] = normalizeEntries([
      {
        id: 'e1',
        school: '浙江大学',
        major: '软件工程',
        degree: '硕士',
        startDate: '2019-09-01',
        end_date: '2022-06-30',
      },
      { company: '', title: '星河科技', position: '后端工程师', responsibilities: ['接口设计', '性能优化', 42] },
      '一段文字',
    ]);
    expect(a).toEqual({
      id: 'e1',
      name: '浙江大学',
      secondary: '软件工程',
      role: '硕士',
      start_date: '2019-09-01',
      end_date: '2022-06-30',
      content: '',
    });
    expect(b).toMatchObject({ name: '星河科技', role: '后端工程师', content: '接口设计\n性能优化\n42' });
    expect(b!.id).toMatch(UUID);
    expect(c).toMatchObject(blank);
  });

  it('keeps tags as typed, takes names of records, drops empties and keeps duplicates', () => {
    expect(normalizeTags([' 英语六级', { name: 'CET-6' }, {}, '', 'PMP', 'PMP'])).toEqual([
      ' 英语六级',
      'CET-6',
      'PMP',
      'PMP',
    ]);
    expect(normalizeTags('PMP')).toEqual([]);
  });
});

describe('read profile', () => {
  it('reads scalars, fallbacks and the alternative list keys', () => {
    const p = readProfile(
      {
        name: '李雷',
        email: 0,
        gender: false,
        work_years: 3,
        title: '产品经理',
        education_entries: [],
        education: [{ school: '清华大学' }],
        experience: [{ company: '远山科技', position: '产品经理' }],
        certificates: [{ name: 'PMP' }],
        custom_fields: [{ title: '博客', value: 'x.dev' }, 'junk'],
      },
      '13800000000',
    );
    expect(p).toMatchObject({
      name: '李雷',
      email: '',
      gender: '',
      work_years: '3',
      mobile: '13800000000',
      target_title: '产品经理',
      honors: ['PMP'],
    });
    expect(p.education).toHaveLength(1);
    expect(p.education[0]).toMatchObject(blank);
    expect(p.work[0]).toMatchObject({ name: '远山科技', role: '产品经理' });
    expect(p.custom_fields).toEqual([{ id: expect.stringMatching(UUID), title: '博客', value: 'x.dev' }]);
  });

  it('prefers the stored mobile and target title over the fallbacks', () => {
    const p = readProfile({ mobile: '139', target_title: '设计师', title: '别的' }, '138');
    expect([p.mobile, p.target_title]).toEqual(['139', '设计师']);
  });

  it('keeps values outside the option lists unchanged', () => {
    const p = readProfile({ gender: '保密', birthdate: '1998-05', education: [{ degree: 'MBA' }] });
    expect([p.gender, p.birthdate, p.education[0]!.role]).toEqual(['保密', '1998-05', 'MBA']);
  });

  it('settles module switches and folds only on exact booleans', () => {
    const p = readProfile({
      module_settings: { honors: false, work: 0, summary: null },
      module_collapsed: { work: true, basic: 'true' },
    });
    expect(MODULE_KEYS.filter((k) => !p.module_settings[k])).toEqual(['honors']);
    expect(MODULE_KEYS.filter((k) => p.module_collapsed[k])).toEqual(['work']);
    expect(readProfile({ module_settings: ['honors'] }).module_settings.honors).toBe(true);
  });

  const rearranged = ['summary', 'basic', 'target', 'education', 'work', 'internship', 'projects', 'honors'];
  it.each([
    ['seven keys', MODULE_KEYS.slice(1), DEFAULT_MODULE_ORDER],
    ['a repeated key', [...MODULE_KEYS.slice(1), 'target'], DEFAULT_MODULE_ORDER],
    ['the canonical order', [...MODULE_KEYS], DEFAULT_MODULE_ORDER],
    ['not a list', 'basic', DEFAULT_MODULE_ORDER],
    ['a real rearrangement', rearranged, rearranged],
  ])('module order with %s', (_label, stored, expected) => {
    expect(readProfile({ module_order: stored }).module_order).toEqual(expected);
  });
});

describe('completeness', () => {
  // The same table is run against the service's reader.
  it.each(completenessCases.cases)('$case', ({ profile, percent }) => {
    expect(profileCompleteness(profile)).toBe(percent);
  });

  it('reads 31 for a new user with a signed-in mobile', () => {
    expect(profileCompleteness(readProfile(undefined, '13800000000'))).toBe(31);
  });
});
