import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startStack, type Stack } from '../support/stack';
import { freshMobile, pageTitle, raiseInPage, recordRequests, nav } from '../support/app-page';

let stack: Stack;

beforeAll(async () => {
  stack = await startStack();
});
afterAll(async () => {
  await stack?.stop();
});

describe('sign-in screen', () => {
  it('signs in with the code from the SMS outbox and opens the workspace on 首页', async () => {
    const page = await stack.openApp();
    await stack.signIn(page, freshMobile());
    expect(await pageTitle(page)).toBe('首页');
    await expect
      .poll(() => page.evaluate(() => localStorage.getItem('kavel.desktop.accessToken')))
      .toMatch(/^[\w-]+\.[\w-]+\.[\w-]+$/);
    await page.close();
  });

  it('filters the fields, keeps both buttons off until the lengths fit, and sends nothing without the agreement', async () => {
    const page = await stack.openApp();
    const logins = recordRequests(page, 'phone_login/');
    const phone = page.getByPlaceholder('请输入手机号');
    const code = page.getByPlaceholder('6 位验证码');
    await phone.fill('138-0013 800');
    expect(await phone.inputValue()).toBe('1380013800');
    await code.fill('12a3 4567');
    expect(await code.inputValue()).toBe('123456');
    await expect.poll(() => page.getByRole('button', { name: '获取验证码' }).isDisabled()).toBe(true);
    await expect.poll(() => page.getByRole('button', { name: '手机号登录' }).isDisabled()).toBe(true);

    await phone.fill('138 0013 8000 99');
    expect(await phone.inputValue()).toBe('13800138000');
    await code.press('Enter');
    await page.getByRole('button', { name: '手机号登录' }).click();
    await page.getByText('请先勾选同意用户协议和隐私政策').waitFor();
    expect(logins).toHaveLength(0);
    expect(await phone.inputValue()).toBe('13800138000');
    expect(await code.inputValue()).toBe('123456');
    await page.close();
  });

  it('a failed code request shows the message and leaves the button enabled', async () => {
    const page = await stack.openApp();
    await page.route('**/api/app/send_phone_sms_code/', (route) =>
      route.fulfill({
        status: 502,
        contentType: 'text/html',
        body: '<html><body><h1>502 Bad Gateway</h1></body></html>',
      }),
    );
    await page.getByPlaceholder('请输入手机号').fill(freshMobile());
    await page.getByRole('button', { name: '获取验证码' }).click();
    await page.getByText('服务返回了无法识别的数据（HTTP 502）').waitFor();
    expect(await page.getByRole('button', { name: '获取验证码' }).isEnabled()).toBe(true);
    await page.close();
  });

  it('counts the code button down from 60 s; changing the number does not stop it', async () => {
    const page = await stack.openApp({ clock: true });
    const phone = page.getByPlaceholder('请输入手机号');
    await phone.fill(freshMobile());
    await page.getByRole('button', { name: '获取验证码' }).click();
    const button = page.locator('.sign-in-code-button');
    await expect.poll(() => button.textContent()).toMatch(/^(60|59) 秒后重试$/);
    await page.clock.runFor(1000);
    await expect.poll(() => button.textContent()).toMatch(/^(59|58) 秒后重试$/);
    await phone.fill(freshMobile());
    expect(await button.isDisabled()).toBe(true);
    await page.clock.runFor(59_000);
    await expect.poll(() => button.textContent()).toBe('获取验证码');
    expect(await button.isEnabled()).toBe(true);
    await page.close();
  });

  it('a wrong code keeps the number, the code and the ticked box', async () => {
    const page = await stack.openApp();
    const mobile = freshMobile();
    await page.getByPlaceholder('请输入手机号').fill(mobile);
    await page.getByRole('button', { name: '获取验证码' }).click();
    await page.getByRole('button', { name: /^\d+ 秒后重试$/ }).waitFor();
    const wrong = '000000';
    await page.getByPlaceholder('6 位验证码').fill(wrong);
    await page.getByRole('checkbox').check();
    await page.getByPlaceholder('6 位验证码').press('Enter');
    await page.locator('.sign-in-error').waitFor();
    expect(await page.getByPlaceholder('请输入手机号').inputValue()).toBe(mobile);
    expect(await page.getByPlaceholder('6 位验证码').inputValue()).toBe(wrong);
    expect(await page.getByRole('checkbox').isChecked()).toBe(true);
    await page.close();
  });
});

describe('first screen', () => {
  it('comes with the page for a new user, and the interface takes it over without redrawing it', async () => {
    const html = await (await fetch(stack.site.url)).text();
    expect(html).toContain('data-prerendered');
    expect(html).toContain('placeholder="请输入手机号"');

    const page = await stack.openApp();
    const failures: string[] = [];
    page.on('pageerror', (error) => failures.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') failures.push(message.text());
    });
    // Tags the page's own sign-in card before any script runs (a property, which hydration does
    // not compare): still tagged afterwards means it was taken over, not replaced.
    await page.addInitScript(() => {
      document.addEventListener('readystatechange', () => {
        const card = document.querySelector('.sign-in-card') as (Element & { fromPage?: boolean }) | null;
        if (card && document.readyState === 'interactive') card.fromPage = true;
      });
    });
    await page.reload();
    const phone = page.getByPlaceholder('请输入手机号');
    await phone.fill('138 0013 8000');
    expect(await phone.inputValue()).toBe('13800138000');
    expect(
      await page.evaluate(() => (document.querySelector('.sign-in-card') as Element & { fromPage?: boolean }).fromPage),
    ).toBe(true);
    expect(await page.locator('#root').getAttribute('data-prerendered')).toBeNull();
    expect(failures).toEqual([]);
    await page.close();
  });

  it('never shows the signed-out screen to a signed-in start', async () => {
    const token = await stack.apiToken(freshMobile());
    const page = await stack.openApp();
    await page.evaluate((access) => localStorage.setItem('kavel.desktop.accessToken', access), token);
    // Looks at every frame from the first one on.
    await page.addInitScript(() => {
      const seen: string[] = [];
      (window as unknown as { signInSeen: string[] }).signInSeen = seen;
      const look = () => {
        const card = document.querySelector('.sign-in-card');
        if (card && getComputedStyle(card).visibility === 'visible') seen.push(document.readyState);
        if (!document.querySelector('.sidebar')) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    await page.reload();
    await page.getByText('Lumora桌面端').waitFor();
    expect(await page.evaluate(() => (window as unknown as { signInSeen: string[] }).signInSeen)).toEqual([]);
    await page.close();
  });
});

describe('main shell', () => {
  it('after sign-out and a new sign-in the workspace opens on the last page; the sign-in screen starts afresh', async () => {
    const page = await stack.openApp();
    await stack.signIn(page, freshMobile());
    await nav(page, '用量统计').click();
    expect(await pageTitle(page)).toBe('用量统计');
    await page.locator('.usage-page').waitFor();
    await nav(page, '退出登录').click();
    await page.getByRole('button', { name: '手机号登录' }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('kavel.desktop.accessToken'))).toBeNull();
    expect(await page.getByPlaceholder('请输入手机号').inputValue()).toBe('');
    expect(await page.getByRole('checkbox').isChecked()).toBe(false);
    await stack.signIn(page, freshMobile());
    expect(await pageTitle(page)).toBe('用量统计');
    await page.close();
  });

  it('code 4001 during the data reload returns to the sign-in screen', async () => {
    const page = await stack.openApp();
    await stack.signIn(page, freshMobile());
    await page.route('**/api/app/questions/', (route) =>
      route.fulfill({
        status: 200,
        contentType: 'application/json',
        body: JSON.stringify({ code: 4001, msg: '登录已失效', data: null }),
      }),
    );
    await page.reload();
    await page.getByRole('button', { name: '手机号登录' }).waitFor();
    expect(await page.evaluate(() => localStorage.getItem('kavel.desktop.accessToken'))).toBeNull();
    await page.close();
  });

  it('a failing list keeps all six lists, shows the toast, and 重新加载 recovers', async () => {
    const token = await stack.apiToken(freshMobile());
    await stack.api(token, 'POST', 'jobs/', { title: '旧岗位', jd_text: '旧 JD', source: 'paste' });
    const page = await stack.openApp();
    await stack.enterAs(page, token);
    await nav(page, '岗位管理').click();
    await page.getByText('旧岗位').waitFor();

    await page.route('**/api/app/notices/', (route) =>
      route.fulfill({
        status: 500,
        contentType: 'application/json',
        body: JSON.stringify({ code: 5000, msg: '通知服务暂不可用' }),
      }),
    );
    // Saving a new job runs the data reload, which now fails on notices only.
    await page.getByRole('button', { name: '新建目标岗位' }).click();
    await page.getByPlaceholder('例如：高级产品经理').fill('新岗位');
    await page.getByPlaceholder('粘贴岗位职责、任职要求、技能要求等完整 JD 内容…').fill('新 JD');
    await page.getByRole('button', { name: '保存岗位' }).click();
    await page.locator('.toast').getByText('通知服务暂不可用').waitFor();
    expect(await page.locator('.job-card').allTextContents()).toEqual([expect.stringContaining('旧岗位')]);

    await page.unroute('**/api/app/notices/');
    await page.locator('.toast').getByRole('button', { name: '重新加载' }).click();
    await page.locator('.job-card', { hasText: '新岗位' }).waitFor();
    await expect.poll(() => page.locator('.toast').count()).toBe(0);
    await page.close();
  });

  it('a failure toast with its 重新加载 stays until closed; a success clears after 3 seconds, not while hovered', async () => {
    const page = await stack.openApp({ clock: true });
    await stack.signIn(page, freshMobile());
    await page.route('**/api/app/analyses/', (route) =>
      route.fulfill({ status: 500, contentType: 'application/json', body: JSON.stringify({ msg: '分析服务繁忙' }) }),
    );
    await page.reload();
    const toast = page.locator('.toast');
    await toast.getByText('分析服务繁忙').waitFor();
    await page.clock.runFor(10_000);
    expect(await toast.getByRole('button', { name: '重新加载' }).count()).toBe(1);
    await toast.getByRole('button', { name: '关闭提示' }).click();
    expect(await toast.count()).toBe(0);
    await page.unroute('**/api/app/analyses/');

    await nav(page, '我的简历').click();
    await page.getByRole('button', { name: '人工优化简历' }).click();
    await page.getByPlaceholder('请输入微信号').fill('chenxiao_pm');
    await page.getByPlaceholder('请描述目标岗位、当前问题和希望重点优化的内容…').fill('希望突出数据分析能力');
    await page.getByRole('button', { name: '提交优化需求' }).click();
    const success = page.locator('.toast-success');
    await success.getByText('提交成功，专业顾问将尽快联系你').waitFor();
    await success.hover();
    await page.clock.runFor(5000);
    expect(await success.count()).toBe(1);
    await page.mouse.move(5, 700);
    await page.clock.runFor(2000);
    expect(await success.count()).toBe(1);
    await page.clock.runFor(1100);
    await success.waitFor({ state: 'detached' });
    await page.close();
  });

  it('global search: capitals and outer spaces; 7 jobs and 5 questions give 10 rows; a row switches page', async () => {
    const token = await stack.apiToken(freshMobile());
    const jobIds: string[] = [];
    for (let i = 1; i <= 7; i += 1) {
      const job = await stack.api<{ id: number }>(token, 'POST', 'jobs/', {
        title: `Senior Product Manager ${i}`,
        company: `公司${i}`,
        jd_text: '负责产品规划',
        source: 'paste',
      });
      jobIds.push(String(job.id));
    }
    for (let i = 1; i <= 5; i += 1) {
      await stack.api(token, 'POST', 'questions/', {
        job: jobIds[0],
        category: 'predicted',
        importance: 3,
        content: `How do you plan a product launch? (${i})`,
        answer_guide: '',
      });
    }
    await stack.api(token, 'POST', 'jobs/', { title: '数据分析师', jd_text: 'SQL', source: 'paste' });
    const page = await stack.openApp();
    await stack.enterAs(page, token);
    const field = page.getByPlaceholder('搜索岗位、题目或记录');
    await field.fill('  PRODUCT  ');
    const rows = page.locator('.global-search-row');
    await expect.poll(() => rows.count()).toBe(10);
    expect(await rows.locator('.global-search-kind').allTextContents()).toEqual([
      ...Array(7).fill('岗位'),
      ...Array(3).fill('题目'),
    ]);

    await field.fill('数据分析');
    await expect.poll(() => rows.count()).toBe(1);
    expect(await rows.first().textContent()).toContain('目标岗位');

    await field.fill('nothing-like-this');
    await page.getByText('没有找到相关真实数据').waitFor();
    await page.getByRole('button', { name: '清空搜索' }).click();
    expect(await field.inputValue()).toBe('');

    await field.fill('launch');
    await rows.first().click();
    expect(await pageTitle(page)).toBe('AI 面试题');
    expect(await field.inputValue()).toBe('');
    await page.close();
  });

  it('guards a running interview on page switch, with 继续面试, a failed end and 结束并离开', async () => {
    const token = await stack.apiToken(freshMobile());
    const job = await stack.api<{ id: number }>(token, 'POST', 'jobs/', {
      title: '前端工程师',
      jd_text: 'React',
      source: 'paste',
    });
    const interview = await stack.api<{ id: number }>(token, 'POST', 'interviews/', {
      job: job.id,
      interview_type: 'text',
    });
    const page = await stack.openApp();
    const finishes = recordRequests(page, `interviews/${interview.id}/finish/`);
    await stack.enterAs(page, token);
    await nav(page, '模拟面试').click();
    await raiseInPage(page, 'kavel:interview-active', { id: interview.id });

    await nav(page, '模拟面试').click();
    expect(await page.getByRole('dialog').count()).toBe(0);

    await nav(page, '岗位管理').click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('模拟面试正在进行中。前往其他页面会结束本次面试并生成复盘。').waitFor();
    await dialog.getByRole('button', { name: '继续面试' }).click();
    expect(await dialog.count()).toBe(0);
    expect(await pageTitle(page)).toBe('模拟面试');

    await page.route(`**/api/app/interviews/${interview.id}/finish/`, (route) =>
      route.fulfill({
        status: 500,
        contentType: 'application/json',
        body: JSON.stringify({ msg: '面试服务暂不可用' }),
      }),
    );
    await nav(page, '设置').click();
    await dialog.getByRole('button', { name: '结束并离开' }).click();
    await page.locator('.toast').getByText('结束面试失败：面试服务暂不可用').waitFor();
    expect(await dialog.getByRole('button', { name: '结束并离开' }).isEnabled()).toBe(true);
    expect(await dialog.getByRole('button', { name: '继续面试' }).isEnabled()).toBe(true);
    expect(await pageTitle(page)).toBe('模拟面试');

    await page.unroute(`**/api/app/interviews/${interview.id}/finish/`);
    await dialog.getByRole('button', { name: '结束并离开' }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await pageTitle(page)).toBe('');
    await page.locator('.profile-page').waitFor();
    const last = finishes[finishes.length - 1]!;
    expect(last.method()).toBe('POST');
    expect(last.postDataJSON()).toEqual({});

    // With the interview ended, switching pages is free again.
    await nav(page, '首页').click();
    expect(await pageTitle(page)).toBe('首页');
    await page.close();
  });

  it('asks before signing out during an interview; no leaves everything as it was', async () => {
    const page = await stack.openApp({ handleDialogs: false });
    const questions: string[] = [];
    page.on('dialog', (dialog) => {
      questions.push(dialog.message());
      void dialog.dismiss();
    });
    await stack.signIn(page, freshMobile());
    await raiseInPage(page, 'kavel:interview-active', { id: 424242 });
    await nav(page, '退出登录').click();
    await expect.poll(() => questions).toEqual(['退出登录将结束当前模拟面试，是否继续？']);
    expect(await pageTitle(page)).toBe('首页');
    await raiseInPage(page, 'kavel:interview-active', { id: '' });
    await nav(page, '退出登录').click();
    await page.getByRole('button', { name: '手机号登录' }).waitFor();
    expect(questions).toHaveLength(1);
    await page.close();
  });

  it('follows the window width: collapsed sidebar at 760 px, no search at 1050 px', async () => {
    const page = await stack.openApp();
    await stack.signIn(page, freshMobile());
    const search = page.getByPlaceholder('搜索岗位、题目或记录');
    const cases: [number, boolean, boolean][] = [
      [1200, false, true],
      [1050, false, false],
      [760, true, false],
      [761, false, false],
    ];
    for (const [width, collapsed, searchShown] of cases) {
      await page.setViewportSize({ width, height: 700 });
      await expect
        .poll(() => page.locator('.sidebar-collapsed').count(), { message: `collapsed at ${width}` })
        .toBe(collapsed ? 1 : 0);
      await expect.poll(() => search.count(), { message: `search at ${width}` }).toBe(searchShown ? 1 : 0);
    }
    await page.setViewportSize({ width: 1200, height: 760 });
    await page.getByRole('button', { name: '折叠侧边栏' }).click();
    expect(await page.locator('.sidebar-collapsed').count()).toBe(1);
    expect(await nav(page, '岗位管理').getAttribute('title')).toBe('岗位管理');
    await page.close();
  });
});
