// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { guardedPress, useInFlight } from './useInFlight';

afterEach(cleanup);

// Two buttons sharing one guard, the way a dialog's AI and save buttons do.
function Pair({ calls, finish }: { calls: string[]; finish: Array<() => void> }) {
  const { running, run } = useInFlight<'ask' | 'save'>();
  const press = (kind: 'ask' | 'save') => () =>
    void run(kind, () => {
      calls.push(kind);
      return new Promise<void>((resolve) => finish.push(resolve));
    });
  return (
    <>
      <button type="button" {...guardedPress(running !== null, press('ask'), running === 'ask')}>
        {running === 'ask' ? '正在回答…' : '回答'}
      </button>
      <button type="button" {...guardedPress(running !== null, press('save'), running === 'save')}>
        保存
      </button>
    </>
  );
}

describe('in-flight guard', () => {
  it('runs a double click once and refuses the other action of the guard until it has ended', async () => {
    const calls: string[] = [];
    const finish: Array<() => void> = [];
    render(<Pair calls={calls} finish={finish} />);
    const ask = screen.getByRole('button', { name: '回答' });
    ask.focus();
    // Both clicks land before React draws the busy state.
    fireEvent.click(ask);
    fireEvent.click(ask);
    fireEvent.click(screen.getByRole('button', { name: '保存' }));
    expect(calls).toEqual(['ask']);

    const busy = screen.getByRole('button', { name: '正在回答…' });
    expect(busy.getAttribute('aria-busy')).toBe('true');
    expect(busy.getAttribute('aria-disabled')).toBe('true');
    expect(screen.getByRole('button', { name: '保存' }).getAttribute('aria-busy')).toBeNull();
    // Not disabled: the keyboard focus stays on the pressed button.
    expect((busy as HTMLButtonElement).disabled).toBe(false);
    expect(document.activeElement).toBe(busy);

    await act(async () => finish[0]!());
    fireEvent.click(screen.getByRole('button', { name: '保存' }));
    expect(calls).toEqual(['ask', 'save']);
  });

  it('frees the guard when the work throws', async () => {
    const calls: string[] = [];
    function Failing() {
      const { run } = useInFlight();
      return (
        <button
          type="button"
          onClick={() =>
            void run('run', async () => {
              calls.push('try');
              throw new Error('网络错误');
            }).catch(() => undefined)
          }
        >
          试
        </button>
      );
    }
    render(<Failing />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '试' })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '试' })));
    expect(calls).toEqual(['try', 'try']);
  });
});
