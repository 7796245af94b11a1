import type { NoticeRecord } from '../../../core/records/records';

/** A notice as the service lists it under notices/ and answers it under notices/{id}/. */
export interface Notice extends NoticeRecord {
  title?: string | null;
  content?: string | null;
  notice_type?: string | null;
  publish_at?: string | null;
  create_datetime?: string | null;
}
