import { defineConfig } from 'vitest/config';

// The benchmark drives the test build of the desktop host; it prints figures and asserts nothing.
export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['bench/interview-wav/*.bench-run.ts'],
    testTimeout: 180_000,
    hookTimeout: 180_000,
  },
});
