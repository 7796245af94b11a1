import { defineConfig } from 'vitest/config';

// The benchmark drives the test build of the desktop host and the service; it prints figures and asserts nothing.
export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['bench/ai-stream/*.bench-run.ts'],
    testTimeout: 300_000,
    hookTimeout: 180_000,
  },
});
