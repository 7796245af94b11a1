import { defineConfig } from 'vitest/config';

// The resume reading benchmark (prints figures over the resume set; asserts nothing):
//   scripts/bench resume-reading
export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['bench/resume-reading/*.bench.ts'],
    testTimeout: 900_000,
    hookTimeout: 300_000,
  },
});
