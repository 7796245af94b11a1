import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import path from 'node:path';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, pageTitle, recordRequests, nav } from '../support/app-page';
import { ARTIFACTS_DIR, SERVICE_BINARY } from '../support/paths';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

const toast = (page: Page) => page.locator('.toast-text');

/** Answers the page's yes/no boxes from a queue (yes when it runs dry) and keeps every question. */
function answerBoxes(page: Page) {
  const asked: string[] = [];
  const answers: boolean[] = [];
  page.on('dialog', (dialog) => {
    asked.push(dialog.message());
    const yes = answers.shift() ?? true;
    void (yes ? dialog.accept() : dialog.dismiss());
  });
  return { asked, answer: (...next: boolean[]) => answers.push(...next) };
}

function entry(id: string, name: string, role: string, start: string, end: string, content: string) {
  return { id, name, secondary: '', role, start_date: start, end_date: end, content };
}

/** A profile as the editor saves it; `name`, `mobile` and `email` alone make 3 of 16 items (19%). */
function profile(overrides: Record<string, unknown> = {}) {
  return {
    name: '李娜',
    mobile: '13900001111',
    email: 'lina@example.com',
    gender: '女',
    birthdate: '1996-05-01',
    work_years: '3-5年',
    avatar: '',
    target_title: '数据分析师',
    intended_city: '上海',
    expected_salary: '25K',
    available_date: '一个月内到岗',
    education: [entry('e1', '华东师范大学', '本科', '2014-09-01', '2018-06-30', '统计学专业')],
    work: [
      entry(
        'w1',
        '优选电商',
        '数据分析师',
        '2019-07-01',
        '2023-06-30',
        '负责用户增长分析，用python和pandas清洗订单数据，写SQL搭建会员经营报表；推动复购策略优化。',
      ),
    ],
    internship: [],
    projects: [
      entry(
        'p1',
        '会员流失预警',
        '负责人',
        '2022-01-01',
        '2022-06-30',
        '主导搭建流失预警模型，覆盖 120 万会员，挽回流失用户 3 万人。',
      ),
    ],
    honors: ['CET-6'],
    summary: '四年电商数据分析经验，熟悉会员经营与增长分析。',
    custom_fields: [],
    module_settings: { internship: false },
    module_collapsed: {},
    module_order: [],
    ...overrides,
  };
}

const THIN_PROFILE = { name: '李娜', mobile: '13900001111', email: 'lina@example.com' };

const ANALYST_JOB = {
  title: '数据分析师',
  company: '星河零售',
  jd_text: '数据分析师 星河零售 负责会员经营数据分析……',
  source: 'paste',
  skills: ['SQL', 'Python', 'Pandas', 'Tableau', 'A/B测试'],
  responsibilities: ['负责会员经营数据分析，搭建日常经营报表与监控看板'],
  requirements: ['3年以上数据分析经验，熟练使用SQL和Python'],
};
const PM_JOB = {
  title: '产品经理',
  company: '云帆科技',
  jd_text: '负责 B 端产品规划，熟悉 Axure 与需求分析',
  source: 'paste',
  skills: ['Axure', '需求分析'],
};

async function seedResume(token: string, parsed: Record<string, unknown>) {
  await stack.api(token, 'POST', 'resumes/create-online/', { parsed_data: parsed });
}

describe('resume analysis', () => {
  it('refuses a thin resume and scrolls to the editor, analyses a full one, reopens the stored report and analyses again', async () => {
    const mobile = freshMobile();
    const token = await stack.apiToken(mobile);
    const page = await stack.openApp({ handleDialogs: false });
    const boxes = answerBoxes(page);
    const analyses = recordRequests(page, 'resumes/analyze-text/');
    const latest = recordRequests(page, 'analyses/latest-resume/');
    await stack.enterAs(page, token);
    await nav(page, '我的简历').click();
    const analyse = page.locator('.resume-service-entry', { hasText: '结构、关键词与优化建议' });

    // No resume at all: asked with 0%, nothing sent.
    boxes.answer(false);
    await analyse.click();
    await expect
      .poll(() => boxes.asked)
      .toEqual(['当前在线简历完成度为 0%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？']);
    await expect.poll(() => analyse.textContent()).toContain('AI 分析简历');

    // 19%: refused; "yes" scrolls the embedded editor to the top of the visible area.
    await seedResume(token, THIN_PROFILE);
    await page.reload();
    await nav(page, '我的简历').click();
    boxes.answer(true);
    await analyse.click();
    await expect
      .poll(() => boxes.asked.at(-1))
      .toBe('当前在线简历完成度为 19%，低于 20% 暂时无法分析。是否立即前往在线编辑简历？');
    await expect
      .poll(
        () =>
          page.evaluate(() => {
            const editor = document.querySelector('.resume-editor-embedded')!;
            let box: Element | null = editor.parentElement;
            while (box && getComputedStyle(box).overflowY !== 'auto') box = box.parentElement;
            return Math.round(
              editor.getBoundingClientRect().top - (box ?? document.documentElement).getBoundingClientRect().top,
            );
          }),
        { timeout: 5000 },
      )
      .toBeLessThanOrEqual(2);
    expect(analyses).toHaveLength(0);

    // A full profile: no question, a new analysis of the stored profile, the report window.
    await seedResume(token, profile({ email: '', mobile: '' }));
    await page.reload();
    await nav(page, '我的简历').click();
    const asked = boxes.asked.length;
    await analyse.click();
    const report = page.getByRole('dialog');
    await report.getByRole('heading', { name: 'AI 简历分析报告' }).waitFor();
    expect(boxes.asked.length).toBe(asked);
    expect(analyses).toHaveLength(1);
    const sent = JSON.parse((analyses[0]!.postDataJSON() as { text: string }).text) as Record<string, unknown>;
    expect(sent).toMatchObject({ name: '李娜', mobile: '', summary: '四年电商数据分析经验，熟悉会员经营与增长分析。' });
    await report.getByText('已显示最近一次分析结果').waitFor();
    for (const heading of ['整体评价', '简历亮点', '主要问题', '优化建议'])
      await report.getByText(heading, { exact: true }).waitFor();
    // The offline engine names the real problem: this profile has no contact line.
    await report
      .locator('.detail-section', { hasText: '主要问题' })
      .getByText(/联系方式/)
      .waitFor();
    const score = await report.locator('.score-ring-text strong').textContent();
    expect(Number(score)).toBeGreaterThan(0);
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'resume-analysis-report-chromium.png') });

    // Closing forgets it; the entry then opens the stored report without analysing.
    await report.getByRole('button', { name: '关闭' }).click();
    await report.waitFor({ state: 'detached' });
    const fetched = latest.length;
    await analyse.click();
    await report.getByText('已显示最近一次分析结果').waitFor();
    expect(analyses).toHaveLength(1);
    expect(latest.length).toBe(fetched + 1);
    expect(await report.locator('.score-ring-text strong').textContent()).toBe(score);

    // "再次分析" runs a new analysis of the profile as it is now stored.
    await seedResume(token, profile());
    await report.getByRole('button', { name: '再次分析' }).click();
    await expect.poll(() => analyses.length).toBe(2);
    await expect
      .poll(() => report.locator('.detail-section', { hasText: '主要问题' }).textContent())
      .not.toMatch(/联系方式/);
    await report.getByRole('button', { name: '再次分析' }).waitFor();
    expect(boxes.asked.length).toBe(asked);
    await page.close();
  });
});

describe('job match page', () => {
  it('refuses without a resume, then matches the selected job and shows radar, coverage and keywords', async () => {
    const mobile = freshMobile();
    const token = await stack.apiToken(mobile);
    const page = await stack.openApp({ handleDialogs: false });
    const boxes = answerBoxes(page);
    const matches = recordRequests(page, 'analyses/generate-match/');
    await stack.api(token, 'POST', 'jobs/', PM_JOB);
    await stack.api(token, 'POST', 'jobs/', ANALYST_JOB);
    await stack.enterAs(page, token);
    await nav(page, '岗位匹配').click();
    await page.getByText('还没有匹配分析').waitFor();
    await page.getByText('选择真实岗位和最新简历开始分析').waitFor();

    const choice = page.getByRole('combobox', { name: '选择岗位' });
    const labels = await choice.locator('option').allTextContents();
    expect(labels[0]).toBe('选择岗位');
    expect(labels.slice(1).sort()).toEqual(['产品经理 · 云帆科技', '数据分析师 · 星河零售']);
    // The first job of the list is selected while nothing else is.
    expect(await choice.locator('option:checked').textContent()).toBe(labels[1]);

    // Without a resume: asked with 0%; "yes" goes to the resume page.
    boxes.answer(true);
    await page.getByRole('button', { name: '新建分析' }).click();
    await expect.poll(() => pageTitle(page)).toBe('我的简历');
    expect(boxes.asked).toEqual(['当前在线简历完成度为 0%，低于 20% 暂时无法进行岗位匹配。是否前往在线编辑简历？']);
    expect(matches).toHaveLength(0);

    await seedResume(token, profile());
    await page.reload();
    await nav(page, '岗位匹配').click();
    const analystOption = choice.locator('option', { hasText: '数据分析师 · 星河零售' });
    const analystId = await analystOption.getAttribute('value');
    await choice.selectOption(analystId!);
    await page.getByRole('button', { name: '新建分析' }).click();
    await page.locator('.match-score-panel', { hasText: '数据分析师' }).waitFor();
    expect(boxes.asked).toHaveLength(1);
    expect(matches.map((request) => request.postDataJSON())).toEqual([{ job: analystId }]);

    const [stored] = await stack.api<
      { result: { jd_coverage: number; core_keywords: string[]; missing_keywords: string[] }; score: number }[]
    >(token, 'GET', 'analyses/');
    await page.getByText(`JD 关键词覆盖率 ${stored!.result.jd_coverage}%`, { exact: true }).waitFor();
    expect(await page.locator('.match-score-panel .score-ring-text strong').textContent()).toBe(String(stored!.score));
    expect(await page.locator('.match-radar-panel .radar-legend li').count()).toBe(6);
    expect(await page.locator('.match-radar-panel polygon').count()).toBe(5);
    for (const title of ['简历竞争力', '面试风险预测', '优化提升潜力'])
      await page.locator('.match-insight', { hasText: title }).waitFor();
    const covered = await page
      .locator('.match-keywords', { hasText: '已覆盖关键词' })
      .locator('.tag')
      .allTextContents();
    const missing = await page
      .locator('.match-keywords', { hasText: '缺失关键词' })
      .locator('.tag-warning')
      .allTextContents();
    expect(covered).toEqual(expect.arrayContaining(['SQL', 'Python', 'Pandas']));
    expect(missing).toEqual(expect.arrayContaining(['Tableau', 'A/B测试']));
    expect(covered.filter((word) => missing.includes(word))).toEqual([]);
    await page.locator('.match-conclusion .bullet-list li', { hasText: 'Tableau' }).first().waitFor();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'match-report-chromium.png'), fullPage: true });

    // The other job has no match yet: the analysed job's report stays, under its own title.
    await choice.selectOption({ label: '产品经理 · 云帆科技' });
    await page.locator('.match-score-panel', { hasText: '数据分析师' }).waitFor();
    await page.close();
  });
});

describe('manual optimization request', () => {
  it('checks phone, WeChat and requirement in order, then submits as entered and closes', async () => {
    const mobile = freshMobile();
    const page = await stack.openApp();
    const posts = recordRequests(page, 'resume-optimizations/');
    await stack.signIn(page, mobile);
    await nav(page, '我的简历').click();
    await page.getByRole('button', { name: '人工优化简历' }).click();
    const form = page.getByRole('dialog');
    await form.getByRole('heading', { name: '人工优化简历' }).waitFor();
    const phone = form.getByPlaceholder('请输入便于联系的手机号');
    const wechat = form.getByPlaceholder('请输入微信号');
    const requirement = form.getByPlaceholder('请描述目标岗位、当前问题和希望重点优化的内容…');
    expect(await phone.inputValue()).toBe(mobile);
    await form.getByText('0/1000').waitFor();

    await phone.fill('138-0000-111');
    await form.getByRole('button', { name: '提交优化需求' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('请填写正确的联系手机号');
    await phone.fill('+86 138-0000-1111');
    await wechat.fill('   ');
    await wechat.press('Enter');
    await expect.poll(() => toast(page).textContent()).toBe('请填写联系微信');
    await wechat.fill('lina_wx');
    await form.getByRole('button', { name: '提交优化需求' }).click();
    await expect.poll(() => toast(page).textContent()).toBe('请填写优化需求');
    expect(posts).toHaveLength(0);

    await form.locator('select').nth(0).selectOption({ label: '目标岗位定向优化' });
    await form.locator('select').nth(1).selectOption('3-5年');
    await requirement.fill('  投数据分析岗，希望突出项目成果  ');
    await form.getByText('19/1000').waitFor();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'optimization-form-chromium.png') });
    await wechat.press('Enter');
    await form.waitFor({ state: 'detached' });
    await expect.poll(() => toast(page).textContent()).toBe('提交成功，专业顾问将尽快联系你');
    expect(posts.map((request) => request.postDataJSON())).toEqual([
      {
        service_type: 'targeted',
        work_experience: '3-5年',
        contact_mobile: '+86 138-0000-1111',
        contact_wechat: 'lina_wx',
        requirement: '  投数据分析岗，希望突出项目成果  ',
      },
    ]);

    // Operators find the request with the admin command.
    const { stdout } = await promisify(execFile)(SERVICE_BINARY, [
      'admin',
      '--data-dir',
      stack.service.dataDir,
      'optimizations',
    ]);
    const listed = stdout
      .trim()
      .split('\n')
      .map((line) => JSON.parse(line) as Record<string, unknown>);
    expect(listed).toEqual(
      expect.arrayContaining([expect.objectContaining({ contact_wechat: 'lina_wx', service_type: 'targeted' })]),
    );

    // Reopening starts afresh.
    await page.getByRole('button', { name: '人工优化简历' }).click();
    expect(await form.getByPlaceholder('请输入微信号').inputValue()).toBe('');
    await page.close();
  });
});
