// The records page inside the real desktop window: a review with a labelled radar, and the
// Markdown export through the host's own save dialog and write command (not a browser download).
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHost, type HostSession } from '../support/host-driver';
import { ARTIFACTS_DIR } from '../support/paths';
import { clickText, signInOnScreen, startBuiltInService, until, callService } from '../support/host-app';
import { seedFinishedInterview, seedJob, type SeedApi } from '../support/interview-seed';
import type { RunningService } from '../support/service-process';

let service: RunningService;
let host: HostSession | undefined;
let folder: string;

beforeAll(async () => {
  service = await startBuiltInService();
  folder = await mkdtemp(path.join(tmpdir(), 'lumora-export-'));
});
afterAll(async () => {
  await host?.stop();
  await service?.stop();
  await rm(folder, { recursive: true, force: true });
});

const seeding: SeedApi = {
  api: <T>(token: string, method: string, route: string, body?: unknown) =>
    callService<T>(service, token, method, route, body),
};

describe('records inside the desktop host', () => {
  it('shows the review with axis titles on the radar and saves its Markdown where the save dialog says', async () => {
    const chosen = path.join(folder, '面试复盘-数据产品经理.md');
    host = await startHost({ env: { LUMORA_TEST_SAVE_FILE: chosen } });
    const token = await signInOnScreen(host, service, '13620000001');
    const job = await seedJob(seeding, token, '数据产品经理');
    await seedFinishedInterview(seeding, token, job, { type: 'text', seconds: 150 });
    await host.navigate('/');
    await host.waitForRoot();
    await until(host, `document.querySelector('.top-bar')`, 'the workspace again');

    await host.click('.sidebar button[title="面试记录"]');
    await until(host, `document.querySelector('.records-row')`, 'the record');
    await host.click('.records-row');
    await until(host, `document.querySelector('.records-review .radar-chart')`, 'the review with its radar');
    const radar = await host.execute<{ axes: string[]; legend: string[] }>(`
      const chart = document.querySelector('.records-review .radar-chart');
      return { axes: Array.from(chart.querySelectorAll('svg text')).map((t) => t.textContent),
               legend: Array.from(chart.querySelectorAll('.radar-legend li span')).map((s) => s.textContent) };`);
    expect(radar.axes.length).toBeGreaterThanOrEqual(3);
    expect(radar.axes).toEqual(
      radar.legend.map((title) =>
        Array.from(title).length > 7 ? `${Array.from(title).slice(0, 6).join('')}…` : title,
      ),
    );
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-records-review.png'), await host.screenshot());

    await clickText(host, '.records-review-actions button', '导出 Markdown');
    await until(host, `document.querySelector('.records-export-note').textContent !== ''`, 'where the file went');
    expect(await host.text('.records-export-note')).toBe(`已保存到 ${chosen}`);
    const markdown = await readFile(chosen, 'utf8');
    expect(markdown).toContain('# 面试复盘：数据产品经理');
    expect(markdown).toMatch(/- 面试时间：\d{4}-\d{2}-\d{2} \d{2}:\d{2}/);
    expect(markdown).toContain('## 五维能力表现');
    await writeFile(path.join(ARTIFACTS_DIR, 'host-records-exported.png'), await host.screenshot());
  });
});
