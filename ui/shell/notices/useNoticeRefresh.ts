import { useEffect, useRef } from 'react';
import { useLatest } from '../../../core/hooks/useLatest';

/** How often the notices are fetched again while the window is shown. */
export const NOTICE_REFRESH_MS = 3 * 60 * 1000;
// How often the timer looks whether a fetch is due: any fetch (the panel's too) starts the wait anew.
const CHECK_MS = 60 * 1000;

const shown = () => typeof document === 'undefined' || document.visibilityState !== 'hidden';

/**
 * Keeps the notice list fresh without a page having to save something first: once each time the
 * panel opens, every few minutes while the window is shown, and on coming back into view when the
 * last fetch is that old. A hidden window fetches nothing.
 */
export function useNoticeRefresh(signedIn: boolean, panelOpen: boolean, refresh: () => Promise<void>): void {
  const last = useRef(0);
  const latest = useLatest(refresh);

  useEffect(() => {
    if (!signedIn || !panelOpen) return;
    last.current = Date.now();
    void latest.current();
  }, [signedIn, panelOpen, latest]);

  useEffect(() => {
    if (!signedIn) return;
    last.current = Date.now();
    const fetchIfDue = () => {
      if (!shown() || Date.now() - last.current < NOTICE_REFRESH_MS) return;
      last.current = Date.now();
      void latest.current();
    };
    const timer = window.setInterval(fetchIfDue, CHECK_MS);
    document.addEventListener('visibilitychange', fetchIfDue);
    return () => {
      window.clearInterval(timer);
      document.removeEventListener('visibilitychange', fetchIfDue);
    };
  }, [signedIn, latest]);
}
