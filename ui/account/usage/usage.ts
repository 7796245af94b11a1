import type { Usage, UsageDay } from '../../../core/contract/generated/records';

/** One feature's consumption (`source` is a feature-source key) and one day's, as the service sends them. */
export type { UsageDay, UsageItem } from '../../../core/contract/generated/records';

/** The usage figures as the page shows them; absent members already read as 0 or empty. */
export interface UsageRecord extends Omit<Usage, 'daily'> {
  /** Absent in the fallback built from the user's own records. */
  daily: UsageDay[] | null;
}
