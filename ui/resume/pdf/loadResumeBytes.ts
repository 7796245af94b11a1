import { downloadRemoteFile, inHost } from '../../../core/host/bridge';
import { failureText } from '../../../core/host/host-object';
import { err, ok, type Result } from '../../../core/result';
import type { ResumeRecord } from '../resume';
import { resolveFileAddress } from '../resumeRules';

const loadFailure = (reason: string) => `无法加载简历文件：${reason}`;

/**
 * The stored file's bytes, fetched anew each time. Host: its download command, whose error text
 * is passed on unchanged; browser: a plain GET without credentials.
 */
export async function loadResumeBytes(record: Pick<ResumeRecord, 'file_url'>): Promise<Result<Uint8Array>> {
  const address = resolveFileAddress(record);
  if (inHost()) return downloadRemoteFile(address);
  try {
    const response = await fetch(address, { credentials: 'omit', cache: 'no-store' });
    if (response.status < 200 || response.status > 299) return err(loadFailure(`HTTP ${response.status}`));
    return ok(new Uint8Array(await response.arrayBuffer()));
  } catch (reason) {
    return err(loadFailure(failureText(reason)));
  }
}
