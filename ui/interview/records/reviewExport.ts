import { invokeCommand } from '../../../core/host/bridge';
import { hostObject } from '../../../core/host/host-object';
import { err, ok, type Result } from '../../../core/result';

// The host's save dialog answers the chosen path (or null); only that path may then be written.
interface SaveDialogOptions {
  title: string;
  defaultName: string;
  filters: { name: string; extensions: string[] }[];
}
type HostWithSave = { dialog: { save?: (options: SaveDialogOptions) => Promise<string | null> } };

const failure = (reason: unknown) =>
  typeof reason === 'string' ? reason : reason instanceof Error ? reason.message : String(reason);

/** Where the file went (a path in the desktop app, the download's name in a browser), or nowhere. */
export type ExportOutcome =
  { kind: 'saved'; path: string } | { kind: 'downloaded'; name: string } | { kind: 'cancelled' };

/** The line the review shows once an export has ended; empty when the user chose no place. */
export function exportNotice(outcome: ExportOutcome): string {
  if (outcome.kind === 'saved') return `已保存到 ${outcome.path}`;
  if (outcome.kind === 'downloaded') return `已下载：${outcome.name}`;
  return '';
}

export async function exportMarkdown(fileName: string, text: string): Promise<Result<ExportOutcome>> {
  const host = hostObject() as (HostWithSave & object) | undefined;
  if (!host) return downloadInBrowser(fileName, text);
  const save = host.dialog.save;
  if (typeof save !== 'function') return err('当前版本的桌面应用不支持导出文件');
  let path: string | null;
  try {
    path = await save.call(host.dialog, {
      title: '导出面试复盘',
      defaultName: fileName,
      filters: [{ name: 'Markdown 文档', extensions: ['md'] }],
    });
  } catch (reason) {
    return err(`导出失败：${failure(reason)}`);
  }
  if (typeof path !== 'string' || path === '') return ok({ kind: 'cancelled' });
  const written = await invokeCommand('write_export_file', { path, text });
  return written.ok ? ok({ kind: 'saved', path }) : err(written.error);
}

function downloadInBrowser(fileName: string, text: string): Result<ExportOutcome> {
  try {
    const url = URL.createObjectURL(new Blob([text], { type: 'text/markdown;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.style.display = 'none';
    document.body.append(link);
    link.click();
    link.remove();
    // The download has taken its copy once the click returned; a later revoke keeps slow browsers safe.
    window.setTimeout(() => URL.revokeObjectURL(url), 10_000);
    return ok({ kind: 'downloaded', name: fileName });
  } catch (reason) {
    return err(`导出失败：${failure(reason)}`);
  }
}
