import { defineConfig } from 'vitest/config';

// The resume reading benchmark (prints figures over the resume set; asserts nothing):
//   LUMORA_BUILD_DIR=build npx vitest run --config bench/resume-reading/vitest.config.ts
export default defineConfig({
  test: {
    root: new URL('../..', import.meta.url).pathname,
    include: ['bench/resume-reading/*.bench.ts'],
    testTimeout: 900_000,
    hookTimeout: 300_000,
  },
});
