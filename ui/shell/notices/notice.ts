import type { NoticeRecord } from '../../../core/records/records';

/** A notice as the service lists it under notices/ and answers it under notices/{id}/. */
export type Notice = NoticeRecord;
