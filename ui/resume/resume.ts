import type { Resume } from '../../core/contract/generated/records';
import type { UncheckedRecord } from '../../core/contract/readRecord';
import type { RecordId } from '../../core/records/records';

/** The user's resume as the service lists it under resumes/ (the newest first), passed on unchecked. */
export interface ResumeRecord extends UncheckedRecord<Resume> {
  id: RecordId;
  /** File name: card heading, preview title, fallback of the is-PDF rule. */
  name?: string;
  /** Absolute, or relative to the service origin; empty when there is no file. */
  file_url?: string;
  /** The uploaded name's extension, case as written. */
  file_type?: string;
  /** "uploaded", "completed" or whatever the service sends. */
  status?: string;
  parsed_text?: string;
  /** The online resume profile. */
  parsed_data?: unknown;
}

export const ResumeTexts = {
  tooLarge: '简历文件不能超过 20MB',
  badExtension: '文件格式不支持，只能上传 PDF、PNG、JPG',
  badContent: '文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件',
  pictureFailed: '图片加载失败，请检查文件是否仍然存在',
  previewTitle: '简历预览',
} as const;
