import type { ToastMessage } from './toast';

export const SUCCESS_TOAST_MS = 3000;

/** A failure carries the "重新加载" action. */
export function toastHasAction(message: ToastMessage): boolean {
  return message.tone === 'failure';
}

/**
 * How long a toast stays on its own: one with an action stays until it is used or closed (a
 * keyboard user needs time to reach it); any other clears after three seconds, and not at all
 * while the pointer rests on it or focus is inside it.
 */
export function toastLifetimeMs(message: ToastMessage, held: boolean): number | null {
  if (toastHasAction(message) || held) return null;
  return SUCCESS_TOAST_MS;
}
