import { user } from '../../../core/auth/session';
import { err, ok, type Result } from '../../../core/result';
import type { ResumeRecord } from '../resume';
import { isPdfResume } from '../resumeRules';
import { fetchStoredProfile, smartFill, storeFilledProfile } from './editorService';
import { textOf } from './profileModel';
import { profileSaver } from './profileSaver';
import { OCR_PENDING_MARK, fillFailure, hasFillContent, longEnough, profileAfterPageFill } from './smartFillRules';

// The resume page's "解析并填充": the stored text first, the PDF's own text as fallback, and what
// the answer supplies put into the stored profile (what a file cannot hold stays).

export const PICTURE_NEEDS_OCR = 'PNG/JPG 图片需要 OCR 服务识别，当前文件尚未返回有效文字';
export const NO_FILE_ADDRESS = '简历文件地址不存在，请重新上传';
export const PDF_TEXT_TOO_SHORT = 'PDF 中没有读取到足够文字，可能是扫描版文件';
export const EMPTY_PAGE_FILL_ANSWER = 'AI 没有返回可填充的简历内容';

async function pageText(record: ResumeRecord): Promise<Result<string>> {
  const stored = textOf(record.parsed_text).trim();
  if (longEnough(stored) && !stored.includes(OCR_PENDING_MARK)) return ok(stored);
  if (!isPdfResume(record)) return err(PICTURE_NEEDS_OCR);
  if (textOf(record.file_url) === '') return err(NO_FILE_ADDRESS);
  const [{ loadResumeBytes }, { extractPdfText }] = await Promise.all([
    import('../pdf/loadResumeBytes'),
    import('../pdf/pdfText'),
  ]);
  const bytes = await loadResumeBytes(record);
  if (!bytes.ok) return bytes;
  const extracted = await extractPdfText(bytes.value);
  if (!extracted.ok) return extracted;
  return longEnough(extracted.value) ? ok(extracted.value) : err(PDF_TEXT_TOO_SHORT);
}

/**
 * Reads the uploaded resume into a profile and stores it as the whole profile, then reloads.
 * The failure text is the toast's line ("解析并填充失败：…"). The caller rebuilds the editor on success.
 */
export async function fillStoredProfile(record: ResumeRecord, reload: () => Promise<void>): Promise<Result<void>> {
  try {
    const text = await pageText(record);
    if (!text.ok) return err(fillFailure(text.error));
    const answer = await smartFill(text.value);
    if (!answer.ok) return err(fillFailure(answer.error));
    if (!hasFillContent(answer.value)) return err(fillFailure(EMPTY_PAGE_FILL_ANSWER));
    const answered = answer.value;
    let filled: Record<string, unknown> = answered;
    // The profile as stored once the editor's saves have ended, not as of the last reload.
    const stored = await profileSaver.replaceStored(
      textOf(user()?.mobile),
      () => filled,
      async () => {
        const current = await fetchStoredProfile(String(record.id));
        if (!current.ok) return current;
        filled = profileAfterPageFill(current.value, answered);
        return storeFilledProfile(String(record.id), filled, text.value);
      },
    );
    if (!stored.ok) return err(fillFailure(stored.error));
    await reload();
    return ok(undefined);
  } catch (reason) {
    return err(fillFailure(reason instanceof Error ? reason.message : String(reason)));
  }
}
