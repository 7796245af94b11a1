// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NOTICE_REFRESH_MS, useNoticeRefresh } from './useNoticeRefresh';

function Shell({
  signedIn,
  panelOpen,
  refresh,
}: {
  signedIn: boolean;
  panelOpen: boolean;
  refresh: () => Promise<void>;
}) {
  useNoticeRefresh(signedIn, panelOpen, refresh);
  return null;
}

let visibility: DocumentVisibilityState = 'visible';
beforeEach(() => {
  vi.useFakeTimers();
  visibility = 'visible';
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('notice refresh', () => {
  it('fetches on every opening of the panel and every few minutes while shown', () => {
    const refresh = vi.fn(async () => {});
    const view = render(<Shell signedIn panelOpen={false} refresh={refresh} />);
    expect(refresh).not.toHaveBeenCalled();
    vi.advanceTimersByTime(NOTICE_REFRESH_MS);
    expect(refresh).toHaveBeenCalledTimes(1);
    view.rerender(<Shell signedIn panelOpen refresh={refresh} />);
    expect(refresh).toHaveBeenCalledTimes(2);
    view.rerender(<Shell signedIn panelOpen={false} refresh={refresh} />);
    view.rerender(<Shell signedIn panelOpen refresh={refresh} />);
    expect(refresh).toHaveBeenCalledTimes(3);
    // The panel's fetch starts the wait anew: the timer's next fetch comes a full period later.
    vi.advanceTimersByTime(NOTICE_REFRESH_MS - 60_000);
    expect(refresh).toHaveBeenCalledTimes(3);
    vi.advanceTimersByTime(60_000);
    expect(refresh).toHaveBeenCalledTimes(4);
  });

  it('fetches nothing while hidden, and catches up on coming back into view', () => {
    const refresh = vi.fn(async () => {});
    render(<Shell signedIn panelOpen={false} refresh={refresh} />);
    visibility = 'hidden';
    vi.advanceTimersByTime(NOTICE_REFRESH_MS * 3);
    expect(refresh).not.toHaveBeenCalled();
    visibility = 'visible';
    document.dispatchEvent(new Event('visibilitychange'));
    expect(refresh).toHaveBeenCalledTimes(1);
    // Back in view again at once: nothing is due yet.
    document.dispatchEvent(new Event('visibilitychange'));
    expect(refresh).toHaveBeenCalledTimes(1);
  });

  it('fetches nothing while signed out', () => {
    const refresh = vi.fn(async () => {});
    render(<Shell signedIn={false} panelOpen refresh={refresh} />);
    vi.advanceTimersByTime(NOTICE_REFRESH_MS * 2);
    expect(refresh).not.toHaveBeenCalled();
  });
});
