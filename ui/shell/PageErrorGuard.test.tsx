// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { PageErrorGuard } from './PageErrorGuard';

afterEach(cleanup);

let broken = true;
function FlakyPage({ failure }: { failure: unknown }) {
  if (broken) throw failure;
  return <p>页面内容</p>;
}

describe('page error guard', () => {
  it.each([
    ['an Error with a message shows the message', new Error('岗位数据格式错误'), '岗位数据格式错误'],
    ['an Error without a message falls back', new Error(''), '页面加载失败'],
    ['a thrown non-error falls back', { reason: 1 }, '页面加载失败'],
  ])('%s', (_case, failure, shown) => {
    broken = true;
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const back = vi.fn();
    render(
      <PageErrorGuard onBackToJobs={back}>
        <FlakyPage failure={failure} />
      </PageErrorGuard>,
      {
        // As in the application: React's own report of caught errors is muted.
        onCaughtError: () => undefined,
      } as Parameters<typeof render>[1],
    );
    expect(screen.getByRole('heading', { name: '页面加载失败' })).toBeTruthy();
    expect(screen.getAllByText(shown).length).toBeGreaterThan(0);
    // The guard's line is the only one written.
    expect(log.mock.calls.map((call) => call.slice(0, 2))).toEqual([['Page render failed', failure]]);

    broken = false;
    fireEvent.click(screen.getByRole('button', { name: '返回岗位管理' }));
    expect(back).toHaveBeenCalledTimes(1);
    // The switch clears the failure (the guard is keyed by page); until then the failed page
    // stays away, also behind a leave dialog that holds the switch.
    expect(screen.queryByText('页面内容')).toBeNull();
    log.mockRestore();
  });

  it('tries the jobs page again when that is the page that failed', () => {
    broken = true;
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const back = vi.fn();
    render(
      <PageErrorGuard onBackToJobs={back} onJobsPage>
        <FlakyPage failure={new Error('x')} />
      </PageErrorGuard>,
      {
        onCaughtError: () => undefined,
      } as Parameters<typeof render>[1],
    );
    broken = false;
    fireEvent.click(screen.getByRole('button', { name: '返回岗位管理' }));
    expect(back).not.toHaveBeenCalled();
    expect(screen.getByText('页面内容')).toBeTruthy();
    log.mockRestore();
  });
});
