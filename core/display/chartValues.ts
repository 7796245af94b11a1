import { numberOf } from '../contract/payload';

/** A chart value as a number: absent, text that is no number, or infinite counts as 0. */
export const chartNumber = numberOf;

/** The largest value, but at least 1, so an all-zero chart still has a scale. */
export function chartScale(values: readonly number[]): number {
  return Math.max(1, ...values);
}
