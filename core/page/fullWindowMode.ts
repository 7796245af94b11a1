// The interview room's full-window mode: while on, the shell hides its sidebar and top bar.
// The interview page switches it; the shell only reads it and switches it off when it ends a
// run itself. The window's own fullscreen state is a separate thing (host bridge).
import { useSyncExternalStore } from 'react';

let on = false;
const listeners = new Set<() => void>();

export function isFullWindow(): boolean {
  return on;
}

export function setFullWindowMode(next: boolean): void {
  if (on === next) return;
  on = next;
  for (const listener of [...listeners]) listener();
}

function subscribeFullWindow(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

export function useFullWindowMode(): boolean {
  return useSyncExternalStore(subscribeFullWindow, isFullWindow, isFullWindow);
}
