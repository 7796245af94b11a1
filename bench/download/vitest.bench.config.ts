import { defineConfig } from 'vitest/config';

// The download benchmark drives the real desktop host (scripts/bench download).
export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['bench/download/host-download.bench.ts'],
    testTimeout: 600_000,
    hookTimeout: 180_000,
  },
});
