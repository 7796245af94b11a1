import { err, ok, type Result } from '../../core/result';
import { sizeAndNameProblem, validateResumeFile } from './resumeRules';
import { uploadResume } from './resumeService';

/** The failure text for a file, or null when it may be uploaded. Oversized files are never read. */
export async function checkResumeFile(file: File): Promise<string | null> {
  const early = sizeAndNameProblem(file);
  if (early) return early;
  const head = new Uint8Array(await file.slice(0, 8).arrayBuffer());
  return validateResumeFile({ name: file.name, size: file.size, head });
}

/** Checks and posts the file; the caller reloads the lists after success. */
export async function sendResumeFile(file: File): Promise<Result<void>> {
  let problem: string | null;
  try {
    problem = await checkResumeFile(file);
  } catch {
    return err('读取所选文件失败');
  }
  if (problem) return err(problem);
  const sent = await uploadResume(file);
  return sent.ok ? ok(undefined) : sent;
}
