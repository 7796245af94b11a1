// The online resume editor inside the real desktop window: closing the window right after typing
// must not lose what was typed, and the fill from the uploaded PDF reads the file with the
// window's own engine (the PDF reader and its bundled character maps run in WebKit, not only in
// Chromium or Node).
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startHost, waitFor, type HostSession } from '../support/host-driver';
import { clickText, signInOnScreen, startBuiltInService, until } from '../support/host-app';
import { ARTIFACTS_DIR } from '../support/paths';
import { buildPdf, chineseTextAt } from '../support/pdf-builder';
import type { RunningService } from '../support/service-process';
import { AUTOSAVE_DELAY_MS } from '../../ui/resume/editor/editorRules';

let service: RunningService;
let host: HostSession | undefined;

beforeAll(async () => {
  service = await startBuiltInService();
});
afterAll(async () => {
  await service?.stop();
});
afterEach(async () => {
  await host?.stop();
  host = undefined;
});

describe('resume editor inside the desktop host', () => {
  it('stores what was typed just before the window was closed', async () => {
    host = await startHost();
    const mobile = `1371${String(process.pid % 10000).padStart(4, '0')}001`.slice(0, 11);
    const token = await signInOnScreen(host, service, mobile);

    await host.click('.sidebar button[title="我的简历"]');
    await until(host, `document.querySelector('input[placeholder="请输入姓名"]')`, 'the editor');
    const stored = async () => {
      const response = await fetch(`${service.baseUrl}resumes/`, { headers: { Authorization: `JWT ${token}` } });
      return ((await response.json()) as { data: { parsed_data?: { name?: string } }[] }).data;
    };
    // The page's timers of the autosave's length never fire from here on: whatever is stored
    // below was stored by the flush on close, not by the autosave running first.
    await host.execute(`
      const realSetTimeout = window.setTimeout.bind(window);
      window.setTimeout = (handler, delay, ...rest) => (delay === ${AUTOSAVE_DELAY_MS} ? 0 : realSetTimeout(handler, delay, ...rest));
      return null;`);
    await host.type('input[placeholder="请输入姓名"]', '韩梅梅');
    expect(await stored()).toHaveLength(0);
    await host.requestClose();
    expect(await host.waitForExit()).toBe(0);

    const after = await stored();
    expect(after).toHaveLength(1);
    expect(after[0]!.parsed_data?.name).toBe('韩梅梅');
  });

  it('fills the editor from the uploaded PDF, read in the window, and shows the dates it cannot put in its controls', async () => {
    host = await startHost();
    const mobile = `1372${String(process.pid % 10000).padStart(4, '0')}002`.slice(0, 11);
    const token = await signInOnScreen(host, service, mobile);
    const call = async (route: string, body: BodyInit, json = false) => {
      const response = await fetch(`${service.baseUrl}${route}`, {
        method: 'POST',
        body,
        headers: { Authorization: `JWT ${token}`, ...(json ? { 'Content-Type': 'application/json' } : {}) },
      });
      expect(response.ok, await response.clone().text()).toBe(true);
      return ((await response.json()) as { data: unknown }).data;
    };
    // Chinese in a standard face that is not embedded: readable only through the bundled character maps.
    const lines = [
      '张伟',
      '电话：13800138000',
      '求职意向：Java开发工程师',
      '教育背景',
      '2014.09 - 2018.06  北京邮电大学  计算机科学与技术  本科',
      '工作经历',
      '2018.07 - 至今  美团  后端开发工程师',
      '负责订单系统的设计与开发，接口耗时降低40%。',
    ];
    const pdf = buildPdf([lines.map((line, i) => chineseTextAt(line, 60, 780 - i * 24)).join('\n')]);
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array(pdf)], { type: 'application/pdf' }), '张伟.pdf');
    form.append('name', '张伟.pdf');
    await call('resumes/', form);
    // The stored text is made unusable, so the fill can only succeed by reading the PDF in the window.
    const list = await fetch(`${service.baseUrl}resumes/`, { headers: { Authorization: `JWT ${token}` } });
    const id = ((await list.json()) as { data: { id: number }[] }).data[0]!.id;
    await call(
      `resumes/${id}/update-profile/`,
      JSON.stringify({ parsed_data: {}, parsed_text: '图片简历等待OCR识别' }),
      true,
    );

    // The lists were loaded at sign-in, before the upload: load the window afresh.
    await host.execute('location.reload();');
    await until(host, `document.querySelector('.top-bar')`, 'the workspace');
    await host.click('.sidebar button[title="我的简历"]');
    await until(
      host,
      `document.querySelector('.resume-file-name') && document.querySelector('.resume-file-name').textContent === '张伟.pdf'`,
      'the uploaded file',
    );
    await clickText(host, '.editor-header-actions button', '从已上传简历 AI 填充');
    // Either the fill's status or a failure toast: the failure's text says what went wrong.
    const outcome = await waitFor(
      () =>
        host!
          .execute<string | null>(
            `
      const status = document.querySelector('[data-testid="save-status"]').textContent;
      if (status === 'AI 填充完成，正在自动保存…') return status;
      const alert = document.querySelector('[role="alert"]');
      return alert ? alert.textContent : null;`,
          )
          .then((v) => v ?? undefined),
      'the fill',
      45_000,
    );
    expect(outcome).toBe('AI 填充完成，正在自动保存…');
    expect(
      await host.execute<string[]>(
        `return ['请输入姓名', '请输入学校名称', '请输入公司名称'].map((p) => document.querySelector('input[placeholder="' + p + '"]').value);`,
      ),
    ).toEqual(['张伟', '北京邮电大学', '美团']);
    expect(await host.execute<number>(`return document.querySelectorAll('[role="alert"]').length;`)).toBe(0);
    // Year-month dates and the open end are kept and shown beside the empty date controls.
    const notes = await host.execute<string[]>(
      `return Array.from(document.querySelectorAll('.editor-kept-value'), (el) => el.textContent);`,
    );
    expect(notes).toEqual(expect.arrayContaining(['已识别：2014-09', '已识别：2018-06', '已识别：2018-07', '至今']));
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-resume-editor-fill.png'), await host.screenshot());
  });
});
