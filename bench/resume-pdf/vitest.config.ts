import { defineConfig } from 'vitest/config';

// Runs the PDF reading benchmark (it prints figures and asserts nothing about speed):
//   npx vitest run --config bench/resume-pdf/vitest.config.ts
export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['bench/resume-pdf/*.bench.ts'],
    testTimeout: 600_000,
    hookTimeout: 300_000,
  },
});
