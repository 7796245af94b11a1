import { defineConfig, type Plugin } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { DEFAULT_SERVICE_BASE } from './core/contract/constants';
import { contentPolicy } from './core/host/contentPolicy';
import { firstScreen } from './ui/shell/firstScreen/firstScreenPlugin';

// The service base URL is fixed at build time; the default is the local reference service.
const apiBase = process.env.LUMORA_API_BASE ?? DEFAULT_SERVICE_BASE;

/** Writes the desktop host's content security policy for this build's service next to the files. */
function hostContentPolicy(): Plugin {
  return {
    name: 'lumora-host-content-policy',
    apply: 'build',
    generateBundle() {
      this.emitFile({
        type: 'asset',
        fileName: 'content-policy.txt',
        source: `${contentPolicy(apiBase.trim() || DEFAULT_SERVICE_BASE)}\n`,
      });
    },
  };
}

const define = { __LUMORA_API_BASE__: JSON.stringify(apiBase) };

export default defineConfig({
  plugins: [react(), hostContentPolicy(), firstScreen(define)],
  define,
  build: { outDir: 'dist', emptyOutDir: true, chunkSizeWarningLimit: 4096 },
  test: {
    include: ['core/**/*.test.{ts,tsx}', 'ui/**/*.test.{ts,tsx}'],
    environment: 'node',
  },
});
