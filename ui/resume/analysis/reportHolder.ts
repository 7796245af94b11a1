import { token } from '../../../core/auth/session';
import type { ResumeReport } from './analysisRules';

// The open report outlives the resume page: while the jobs list is empty the shell swaps the page
// for its loading view during every data reload, and a new analysis ends with one. The report is
// held for the signed-in account only, so nobody else who signs in on this computer sees it.
let held: { owner: string; report: ResumeReport } | null = null;
const listeners = new Set<() => void>();

export function heldReport(): ResumeReport | null {
  return held !== null && held.owner === token() ? held.report : null;
}

/** Shows a report, or forgets it with null. */
export function holdReport(report: ResumeReport | null): void {
  held = report === null ? null : { owner: token(), report };
  for (const listener of listeners) listener();
}

export function subscribeHeldReport(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}
