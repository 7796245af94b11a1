// Exporting a review from the real desktop host: the save dialog's path, and only it, is written once.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHost, type HostSession } from '../support/host-driver';

describe('review export in the desktop host', () => {
  let host: HostSession;
  let folder: string;
  const chosen = () => path.join(folder, '面试复盘-产品经理.md');

  beforeAll(async () => {
    folder = await mkdtemp(path.join(tmpdir(), 'lumora-export-'));
    host = await startHost({ env: { LUMORA_TEST_SAVE_FILE: chosen() } });
  });

  afterAll(async () => {
    await host?.stop();
    await rm(folder, { recursive: true, force: true });
  });

  it('writes the text to the path the save dialog returned, once, and nowhere else', async () => {
    const options =
      '{title: "导出面试复盘", defaultName: "面试复盘.md", filters: [{name: "Markdown 文档", extensions: ["md"]}]}';
    const saved = await host.evaluate<string>(`window.__LUMORA__.dialog.save(${options})`);
    expect(saved).toEqual({ ok: true, value: chosen() });

    const markdown = '# 面试复盘：产品经理\n\n- 综合评分：78\n';
    const write = (target: string, text: string) =>
      host.evaluate(
        `window.__LUMORA__.invoke("write_export_file", {path: ${JSON.stringify(target)}, text: ${JSON.stringify(text)}}).then(() => "written")`,
      );
    expect(await write(chosen(), markdown)).toEqual({ ok: true, value: 'written' });
    expect(await readFile(chosen(), 'utf8')).toBe(markdown);

    // Without a new dialog the same path is refused, as is any other.
    expect(await write(chosen(), 'overwritten')).toEqual({
      ok: false,
      error: '无法写入文件：该位置不是在保存对话框中选取的',
    });
    const other = path.join(folder, 'other.md');
    expect(await write(other, 'x')).toEqual({ ok: false, error: '无法写入文件：该位置不是在保存对话框中选取的' });
    expect(await readFile(chosen(), 'utf8')).toBe(markdown);
    expect(existsSync(other)).toBe(false);
  });
});
