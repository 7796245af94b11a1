import { defineConfig } from 'vitest/config';

// Runs the PDF reading benchmark (it prints figures and asserts nothing about speed):
//   scripts/bench resume-pdf
export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['bench/resume-pdf/*.bench.ts'],
    testTimeout: 600_000,
    hookTimeout: 300_000,
  },
});
