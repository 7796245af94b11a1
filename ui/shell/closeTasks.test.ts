import { describe, expect, it } from 'vitest';
import { addCloseTask, runCloseTasks } from './closeTasks';

describe('close tasks', () => {
  it('waits for every task, but not for a failing one or one past the limit', async () => {
    const done: string[] = [];
    const remove = [
      addCloseTask(async () => { await new Promise((r) => setTimeout(r, 20)); done.push('save'); }),
      addCloseTask(async () => { throw new Error('broken'); }),
      addCloseTask(() => new Promise<void>(() => undefined)),
    ];
    const started = Date.now();
    await runCloseTasks(200);
    expect(done).toEqual(['save']);
    expect(Date.now() - started).toBeLessThan(1000);
    remove.forEach((r) => r());
  });

  it('forgets removed tasks', async () => {
    let runs = 0;
    addCloseTask(async () => { runs += 1; })();
    await runCloseTasks();
    expect(runs).toBe(0);
  });
});
