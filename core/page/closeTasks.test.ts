import { afterEach, describe, expect, it, vi } from 'vitest';
import { addCloseTask, runCloseTasks } from './closeTasks';

afterEach(() => vi.useRealTimers());

describe('close tasks', () => {
  it('waits for every task, but not for a failing one or one past the limit', async () => {
    vi.useFakeTimers();
    const done: string[] = [];
    const remove = [
      addCloseTask(async () => {
        await new Promise((r) => setTimeout(r, 20));
        done.push('save');
      }),
      addCloseTask(async () => {
        throw new Error('broken');
      }),
      addCloseTask(() => new Promise<void>(() => undefined)),
    ];
    let finished = false;
    const closing = runCloseTasks(200).then(() => {
      finished = true;
    });
    await vi.advanceTimersByTimeAsync(20);
    expect(done).toEqual(['save']);
    // The hanging task still holds the close until the limit, and no longer.
    await vi.advanceTimersByTimeAsync(179);
    expect(finished).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await closing;
    expect(finished).toBe(true);
    remove.forEach((r) => r());
  });

  it('forgets removed tasks', async () => {
    let runs = 0;
    addCloseTask(async () => {
      runs += 1;
    })();
    await runCloseTasks();
    expect(runs).toBe(0);
  });
});
