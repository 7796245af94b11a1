// Work that must finish before the window is destroyed (a pending save of the resume editor).

type CloseTask = () => Promise<void>;

const tasks = new Set<CloseTask>();

/** Runs the task before every window close; returns the function that removes it. */
export function addCloseTask(task: CloseTask): () => void {
  tasks.add(task);
  return () => tasks.delete(task);
}

/** Runs every task at once; a task that fails or takes longer than the limit does not keep the window. */
export async function runCloseTasks(limitMs = 5000): Promise<void> {
  if (tasks.size === 0) return;
  const all = Promise.allSettled([...tasks].map((task) => task()));
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<void>((resolve) => {
    timer = setTimeout(resolve, limitMs);
  });
  await Promise.race([all, limit]);
  clearTimeout(timer);
}
