import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import path from 'node:path';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, readRunStore, recordRequests, nav, pressTwice } from '../support/app-page';
import { ARTIFACTS_DIR } from '../support/paths';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

const BACKEND_JOB = {
  title: 'Go后端开发工程师',
  company: '杭州云栈科技',
  salary: '20\u201330K',
  experience: '3\u20135年',
  education: '本科',
  jd_text:
    'Go后端开发工程师\n岗位职责：\n1. 负责支付清结算系统的设计与开发；\n2. 参与高并发交易链路的性能优化；\n任职要求：熟悉Go、MySQL、Redis。',
  ai_description: '',
  responsibilities: ['负责支付清结算系统的设计与开发', '参与高并发交易链路的性能优化'],
  requirements: ['3年以上Go开发经验', '熟悉MySQL与Redis'],
  skills: ['Go', 'MySQL', 'Redis'],
  source: 'paste',
};
const OPERATIONS_JOB = {
  ...BACKEND_JOB,
  title: '新媒体运营',
  company: '',
  jd_text: '负责小红书账号运营',
  responsibilities: ['负责小红书账号的内容策划'],
  requirements: [],
  skills: ['内容运营'],
};
const PROFILE = {
  name: '陈晓',
  target_title: 'Go后端开发工程师',
  education: [{ name: '浙江大学', secondary: '计算机科学与技术', role: '本科' }],
  work: [
    { name: '杭州快付网络', role: '后端开发工程师', content: '负责对账服务的Go重构，对账耗时从2小时降到20分钟。' },
  ],
  projects: [{ name: '订单中心分库分表', content: '使用MySQL分库分表与Redis缓存支撑大促流量。' }],
};

async function seedUser(): Promise<{ token: string; jobId: string }> {
  const token = await stack.apiToken(freshMobile());
  const job = await stack.api<{ id: number }>(token, 'POST', 'jobs/', BACKEND_JOB);
  return { token, jobId: String(job.id) };
}

describe('question bank', () => {
  it('generates for a job, filters, sorts, pages, practises with a kept analysis, and creates a general question', async () => {
    const { token, jobId } = await seedUser();
    await stack.api(token, 'POST', 'resumes/create-online/', { parsed_data: PROFILE });
    const page = await stack.openApp();
    const generates = recordRequests(page, 'questions/generate/');
    await stack.enterAs(page, token);
    await nav(page, 'AI 面试题').click();
    const jobChooser = page.getByRole('combobox', { name: '目标岗位' });
    expect(await jobChooser.inputValue()).toBe(jobId);

    // Without a job nothing is asked of the service.
    await jobChooser.selectOption('');
    await page.getByRole('button', { name: 'AI 生成' }).click();
    await page.getByRole('alert').getByText('请先选择目标岗位').waitFor();
    expect(generates).toHaveLength(0);
    await page.getByText('没有符合条件的题目').waitFor();

    await jobChooser.selectOption(jobId);
    await page.getByRole('combobox', { name: '题目类型' }).selectOption({ label: '专业题' });
    await page.getByRole('combobox', { name: '题目数量' }).selectOption('5');
    // A double click generates one batch, not two.
    await pressTwice(page.getByRole('button', { name: 'AI 生成' }));
    await page.getByText('共 5 道').waitFor();
    await page.getByRole('button', { name: 'AI 生成' }).waitFor();
    expect(generates).toHaveLength(1);
    expect(generates[0]!.postDataJSON()).toEqual({ job: Number(jobId), category: 'professional', count: 5 });
    const professional = await page.locator('.question-content').allTextContents();
    expect(professional.filter((q) => /Go|MySQL|Redis/.test(q)).length).toBeGreaterThanOrEqual(3);

    await page.getByRole('combobox', { name: '题目类型' }).selectOption({ label: '预测题' });
    await page.getByRole('combobox', { name: '题目数量' }).selectOption('8');
    await page.getByRole('button', { name: 'AI 生成' }).click();
    await page.getByText('共 13 道').waitFor();
    const predicted = await page.locator('.question-content').allTextContents();
    expect(predicted.some((q) => q.includes('支付清结算'))).toBe(true);
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'questions-page-chromium.png') });
    // Numbering runs over pages.
    expect(await page.locator('.question-number').first().textContent()).toBe('01');
    await page.getByRole('button', { name: '下一页' }).click();
    expect(await page.locator('.question-number').allTextContents()).toEqual(['09', '10', '11', '12', '13']);
    // Changing the sort returns to page 1; oldest first puts the professional batch on top.
    await page.getByRole('combobox', { name: '排序' }).selectOption({ label: '最早创建' });
    expect(await page.locator('.question-number').first().textContent()).toBe('01');
    const times = new Map(
      (await stack.api<{ content: string; create_datetime: string }[]>(token, 'GET', 'questions/')).map((q) => [
        q.content,
        Date.parse(q.create_datetime.replace(' ', 'T')),
      ]),
    );
    const oldestFirst = (await page.locator('.question-content').allTextContents()).map((q) => times.get(q)!);
    expect(oldestFirst).toEqual([...oldestFirst].sort((x, y) => x - y));
    expect(oldestFirst).toHaveLength(8);
    await page.getByRole('combobox', { name: '排序' }).selectOption({ label: '重要程度' });
    const lines = await page.locator('.question-status').allTextContents();
    expect(lines[0]).toContain('非常重要');

    // A general question: kept under 全部岗位 only.
    await page.getByRole('button', { name: '自己出题' }).click();
    const form = page.getByRole('dialog');
    await form.getByRole('heading', { name: '新建面试题' }).waitFor();
    await form.getByRole('button', { name: '保存题目' }).click();
    await page.getByRole('alert').getByText('请填写面试题目').waitFor();
    await form.locator('label', { hasText: '所属岗位' }).locator('select').selectOption({ label: '通用题目' });
    await form.locator('label', { hasText: '重要程度' }).locator('select').selectOption({ label: '非常重要' });
    await form.getByPlaceholder('请输入你想练习的面试题').fill('  你如何看待加班？  ');
    await form.getByPlaceholder('可以填写考察点、回答结构或自己的笔记').fill('表达对效率的重视');
    await form.getByRole('button', { name: '保存题目' }).click();
    await form.waitFor({ state: 'detached' });
    await page.getByText('共 13 道').waitFor();
    await jobChooser.selectOption('');
    await page.getByText('共 14 道').waitFor();
    await page.getByRole('combobox', { name: '筛选' }).selectOption({ label: '非常重要' });
    await page.locator('.question-content', { hasText: '你如何看待加班？' }).waitFor();
    await page.getByRole('combobox', { name: '筛选' }).selectOption({ label: '全部题目' });
    await jobChooser.selectOption(jobId);

    // Practise the first question: AI answer, analysis, reload, save.
    await page.getByRole('combobox', { name: '排序' }).selectOption({ label: '最新创建' });
    const content = (await page.locator('.question-content').first().textContent())!;
    await page.locator('.question-row').first().click();
    const dialog = page.getByRole('dialog');
    await dialog.getByRole('heading', { name: content }).waitFor();
    await dialog.getByText('predicted', { exact: true }).waitFor();
    expect(await dialog.getByRole('button', { name: '分析我的回答' }).isDisabled()).toBe(true);
    // The model answer takes the place of the user's own, which can come back until the next edit.
    const modelAnswers = recordRequests(page, /^questions\/\d+\/ai-answer\/$/);
    const own = '我会先确认需求边界，再拆分任务。';
    await dialog.getByRole('textbox', { name: '我的回答' }).fill(own);
    await pressTwice(dialog.getByRole('button', { name: 'AI 回答' }));
    await dialog.getByRole('button', { name: '编辑回答' }).waitFor();
    expect(modelAnswers).toHaveLength(1);
    expect(await dialog.locator('.practice-answer-view').textContent()).toContain('离线');
    await dialog.getByRole('button', { name: '恢复我的回答' }).click();
    expect(await dialog.locator('.practice-answer-view').textContent()).toBe(own);
    expect(await dialog.getByRole('button', { name: '恢复我的回答' }).count()).toBe(0);
    await dialog.getByRole('button', { name: 'AI 回答' }).click();
    await dialog.getByRole('button', { name: '恢复我的回答' }).waitFor();
    expect(await dialog.locator('.practice-answer-view').textContent()).toContain('离线');
    await dialog.getByRole('button', { name: '分析我的回答' }).click();
    const heading = dialog.getByRole('heading', { name: /^回答分析 · \d+ 分$/ });
    await heading.waitFor();
    const shownHeading = await heading.textContent();
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'question-practice-chromium.png') });

    await page.reload();
    await nav(page, 'AI 面试题').click();
    await page.locator('.question-row', { hasText: content }).click();
    expect(await dialog.getByRole('heading', { name: /^回答分析/ }).textContent()).toBe(shownHeading);
    await dialog.getByRole('button', { name: '再次分析' }).waitFor();
    await dialog
      .getByRole('textbox', { name: '我的回答' })
      .fill('我在订单中心分库分表项目里负责拆分订单表，并用Redis缓存热点数据。');
    await dialog.getByRole('button', { name: '保存练习' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.locator('.question-row', { hasText: content }).getByText('已练习 1 次').waitFor();
    const saved = await stack.api<{ content: string; user_answer: string }[]>(token, 'GET', 'questions/');
    expect(saved.find((q) => q.content === content)?.user_answer).toContain('订单中心分库分表');
    await page.close();
  });

  it('toggles the favourite and rolls the importance back when the change fails', async () => {
    const { token, jobId } = await seedUser();
    await stack.api(token, 'POST', 'questions/', {
      job: Number(jobId),
      category: 'frequent',
      importance: 1,
      content: '请做一个自我介绍。',
      answer_guide: '',
    });
    const page = await stack.openApp({ handleDialogs: false });
    const messages: string[] = [];
    page.on('dialog', (box) => {
      messages.push(box.message());
      void box.accept();
    });
    await stack.enterAs(page, token);
    await nav(page, 'AI 面试题').click();
    await page.locator('.question-row').click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('暂无参考思路').waitFor();
    // An empty saved answer opens in editing.
    await dialog.getByRole('button', { name: '完成编辑' }).waitFor();

    await dialog.getByRole('button', { name: '☆ 收藏题目' }).click();
    await dialog.getByRole('button', { name: '★ 已收藏' }).waitFor();
    await page.locator('.question-status', { hasText: '★ 已收藏 · 普通 · 已练习 0 次' }).waitFor();

    const importance = dialog.getByRole('combobox', { name: '重要程度' });
    await importance.selectOption({ label: '重要' });
    await page.locator('.question-status', { hasText: '★ 已收藏 · 重要' }).waitFor();

    await page.route(/\/api\/app\/questions\/\d+\/$/, (route) =>
      route.request().method() === 'PATCH'
        ? route.fulfill({
            status: 500,
            contentType: 'application/json',
            body: JSON.stringify({ code: 5000, msg: '服务暂时不可用' }),
          })
        : route.fallback(),
    );
    await importance.selectOption({ label: '非常重要' });
    await expect.poll(() => messages).toEqual(['服务暂时不可用']);
    // Back to the importance of the moment the dialog opened.
    await expect.poll(() => importance.locator('option:checked').textContent()).toBe('普通');
    await page.unroute(/\/api\/app\/questions\/\d+\/$/);

    await page.route(/\/favorite\/$/, (route) => route.abort('connectionrefused'));
    await dialog.getByRole('button', { name: '★ 已收藏' }).click();
    await expect.poll(() => messages.length).toBe(2);
    await dialog.getByRole('button', { name: '★ 已收藏' }).waitFor();
    const stored = await stack.api<{ is_favorite: boolean; importance: number }[]>(token, 'GET', 'questions/');
    expect(stored[0]).toMatchObject({ is_favorite: true, importance: 2 });
    await page.close();
  });
});

describe('smart answer chat', () => {
  it('guards on the resume, sends the history with each turn, and starts over for another job', async () => {
    const { token, jobId } = await seedUser();
    const other = await stack.api<{ id: number }>(token, 'POST', 'jobs/', OPERATIONS_JOB);
    const page = await stack.openApp();
    const asks = recordRequests(page, /^jobs\/\d+\/smart-answer\/$/);
    await stack.enterAs(page, token);

    const openChat = async () => {
      await nav(page, '岗位管理').click();
      await page.locator('.jobs-row', { hasText: BACKEND_JOB.title }).getByRole('button', { name: '智能回答' }).click();
      await page.getByText('开始一段面试回答对话').waitFor();
    };
    await openChat();
    expect(await page.getByRole('combobox', { name: '目标岗位' }).inputValue()).toBe(jobId);
    await page.locator('.chat-jd', { hasText: '支付清结算系统' }).waitFor();
    const input = page.getByRole('textbox', { name: '输入问题' });
    const send = page.getByRole('button', { name: '发送' });
    expect(await send.isDisabled()).toBe(true);

    await input.fill('帮我准备自我介绍');
    await input.press('Enter');
    await page.getByRole('alert').getByText('请先上传或在线创建简历').waitFor();
    expect(await input.inputValue()).toBe('帮我准备自我介绍');

    const resume = await stack.api<{ id: number }>(token, 'POST', 'resumes/create-online/', { parsed_data: {} });
    await page.reload();
    await openChat();
    await input.fill('帮我准备自我介绍');
    await send.click();
    await page.getByRole('alert').getByText('在线简历尚未完善，请先补充基础信息和经历内容').waitFor();
    expect(asks).toHaveLength(0);

    await stack.api(token, 'POST', `resumes/${resume.id}/update-profile/`, { parsed_data: PROFILE });
    await page.reload();
    await openChat();
    await input.fill('帮我准备自我介绍');
    await input.press('Shift+Enter');
    expect(await input.inputValue()).toBe('帮我准备自我介绍\n');
    await input.press('Enter');
    const answers = page.locator('.chat-assistant');
    await answers.first().waitFor();
    const first = (await answers.first().textContent())!;
    expect(first).toContain('陈晓');
    expect(first).toContain('离线');
    expect(asks[0]!.postDataJSON()).toEqual({ question: '帮我准备自我介绍', history: [] });

    await input.fill('换个例子');
    await send.click();
    await expect.poll(() => answers.count()).toBe(2);
    expect(asks[1]!.postDataJSON()).toEqual({
      question: '换个例子',
      history: [
        { role: 'user', content: '帮我准备自我介绍' },
        { role: 'assistant', content: expect.any(String) },
      ],
    });
    expect((asks[1]!.postDataJSON() as { history: { content: string }[] }).history[1]!.content).toContain('陈晓');
    expect(await answers.nth(1).textContent()).toContain('接着上一轮');
    await page.screenshot({ path: path.join(ARTIFACTS_DIR, 'smart-answer-chromium.png') });

    // A failed question stays, unanswered, and is part of the next history.
    await page.route(/\/smart-answer\/$/, (route) => route.abort('connectionrefused'), { times: 1 });
    await input.fill('期望薪资怎么谈？');
    await input.press('Enter');
    await expect.poll(() => page.locator('.chat-user').count()).toBe(3);
    await page.locator('.chat-thinking').waitFor({ state: 'detached' });
    expect(await answers.count()).toBe(2);
    await input.fill('为什么选择这家公司');
    await input.press('Enter');
    await expect.poll(() => answers.count()).toBe(3);
    const history = (asks[asks.length - 1]!.postDataJSON() as { history: { role: string }[] }).history;
    expect(history.map((m) => m.role)).toEqual(['user', 'assistant', 'user', 'assistant', 'user']);

    await page.getByRole('combobox', { name: '目标岗位' }).selectOption({ label: '新媒体运营 · ' });
    await page.getByText('开始一段面试回答对话').waitFor();
    expect(await readRunStore(page, 'kavel.selectedJob')).toBe(String(other.id));
    await page.close();
  });
});
