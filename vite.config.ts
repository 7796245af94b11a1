import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

// The service base URL is fixed at build time; the default is the local reference service.
const apiBase = process.env.LUMORA_API_BASE ?? 'http://127.0.0.1:8765/api/app/';

export default defineConfig({
  plugins: [react()],
  define: { __LUMORA_API_BASE__: JSON.stringify(apiBase) },
  build: { outDir: 'dist', emptyOutDir: true, chunkSizeWarningLimit: 4096 },
  test: {
    include: ['core/**/*.test.{ts,tsx}', 'ui/**/*.test.{ts,tsx}'],
    environment: 'node',
  },
});
