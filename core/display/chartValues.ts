/** A chart value as a number: absent, text that is no number, or infinite counts as 0. */
export function chartNumber(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : 0;
  return Number.isFinite(n) ? n : 0;
}

/** The largest value, but at least 1, so an all-zero chart still has a scale. */
export function chartScale(values: readonly number[]): number {
  return Math.max(1, ...values);
}
