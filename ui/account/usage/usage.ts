/** One feature's consumption; `source` is a feature-source key. */
export interface UsageItem {
  source: string;
  total: number;
}

export interface UsageDay {
  date: string;
  total: number;
}

/** The usage figures as the page shows them; absent members already read as 0 or empty. */
export interface UsageRecord {
  total: number;
  interview_seconds: number;
  interview_count: number;
  items: UsageItem[];
  /** Absent in the fallback built from the user's own records. */
  daily: UsageDay[] | null;
}
