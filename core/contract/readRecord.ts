// Reads the service's records through the generated checks. A record that fails its check is
// still read: only its members that are not what the service sends are left out, so the pages
// meet each member either as sent or absent.
import type { RecordCheck } from './generated/checks';
import { isRecord } from './payload';

/** A record as read: each member as the service sends it, or absent. */
export type WireRecord<T> = Partial<T>;

/** The top-level member a problem found at this JSON pointer belongs to; '' for the record itself. */
function memberOf(instancePath: string): string {
  const first = instancePath.split('/')[1] ?? '';
  return first.replace(/~1/g, '/').replace(/~0/g, '~');
}

/** null when the value is not a record at all. */
export function readRecord<T>(check: RecordCheck<T>, value: unknown): WireRecord<T> | null {
  if (!isRecord(value)) return null;
  if (check(value)) return value;
  const wrong = new Set((check.errors ?? []).map((problem) => memberOf(problem.instancePath)));
  const kept = Object.fromEntries(Object.entries(value).filter(([member]) => !wrong.has(member)));
  return kept as WireRecord<T>;
}

/** The records of a list answer in the order sent; a payload that is not a list holds none. */
export function readList<T>(check: RecordCheck<T>, value: unknown): WireRecord<T>[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((item) => {
    const record = readRecord(check, item);
    return record === null ? [] : [record];
  });
}

/**
 * A record passed on as the service sent it, before any check: the members the contract names,
 * each of whatever value came. Readers of such a record pick their own tolerance per member.
 */
export type UncheckedRecord<T> = { [K in keyof T]?: unknown };
