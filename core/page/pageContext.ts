import type { DataLists } from '../records/records';

/** What the shell hands every feature page. Pages never patch the lists: they reload. */
export interface PageContext extends Omit<DataLists, 'notices'> {
  /** Reloads all six lists; never fails towards the caller. */
  reload: () => Promise<void>;
  /** Shows one line of failure text in the toast. */
  fail: (text: string) => void;
  /** Shows one line of success text in the toast, drawn as a success. */
  notify: (text: string) => void;
  /** Switches page, subject to the interview guard. */
  go: (key: string) => void;
}
