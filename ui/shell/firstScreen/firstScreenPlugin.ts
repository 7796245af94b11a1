// Build step: draws the signed-out screen into index.html. A new user's first frame then needs
// only the page and its style sheet, not the 260 KB script that React and the interface make up.
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import react from '@vitejs/plugin-react';
import { build, type Plugin, type ResolvedConfig } from 'vite';
import { StoreKeys } from '../../../core/store/stores';
import { ENTRY_ATTRIBUTE, PRERENDERED_ATTRIBUTE } from './firstScreenMarks';
import { pageStartScript } from './pageStartScript';

const START_FILE = 'start.js';
const ENTRY_SCRIPT = /<script type="module" crossorigin src="([^"]+)"><\/script>/;
const EMPTY_ROOT = '<div id="root"></div>';

export function firstScreen(define: Record<string, string>): Plugin {
  let config: ResolvedConfig;
  return {
    name: 'lumora-first-screen',
    apply: 'build',
    configResolved(resolved) {
      config = resolved;
    },
    buildStart() {
      if (config.build.ssr) return;
      this.emitFile({ type: 'asset', fileName: START_FILE, source: pageStartScript(StoreKeys.accessToken) });
    },
    transformIndexHtml: {
      order: 'post',
      async handler(html) {
        if (!html.includes(EMPTY_ROOT))
          throw new Error(`index.html has no ${EMPTY_ROOT} to draw the first screen into`);
        const entry = ENTRY_SCRIPT.exec(html)?.[1];
        if (!entry) throw new Error('index.html has no module script for the interface');
        const { hints, body } = splitResourceHints(await renderSignedOutScreen(config, define));
        // The module is fetched and compiled at once but run by the start script (see there).
        return {
          html: html
            .replace(ENTRY_SCRIPT, `<link rel="modulepreload" crossorigin href="${entry}">`)
            .replace(EMPTY_ROOT, `<div id="root" ${PRERENDERED_ATTRIBUTE}="">${body}</div>`)
            .replace('</head>', `${hints}</head>`),
          tags: [{ tag: 'script', attrs: { src: `/${START_FILE}`, [ENTRY_ATTRIBUTE]: entry }, injectTo: 'head' }],
        };
      },
    },
  };
}

// React puts preload links for the screen's pictures before its markup. They belong in the head:
// inside the root they are not part of the tree the interface hydrates.
function splitResourceHints(markup: string): { hints: string; body: string } {
  const leading = /^(?:<link [^>]*\/>)*/.exec(markup)?.[0] ?? '';
  return { hints: leading, body: markup.slice(leading.length) };
}

// A server-side build of the signed-out screen with the same asset handling as the page, so the
// markup names the same hashed files. It goes below node_modules so Node finds React from there,
// into a directory of its own, so builds running side by side do not share it.
async function renderSignedOutScreen(config: ResolvedConfig, define: Record<string, string>): Promise<string> {
  const cache = path.join(config.root, 'node_modules', '.cache');
  await mkdir(cache, { recursive: true });
  const outDir = await mkdtemp(path.join(cache, 'lumora-first-screen-'));
  try {
    return await renderInto(outDir, config, define);
  } finally {
    await rm(outDir, { recursive: true, force: true });
  }
}

async function renderInto(outDir: string, config: ResolvedConfig, define: Record<string, string>): Promise<string> {
  await build({
    configFile: false,
    root: config.root,
    mode: config.mode,
    logLevel: 'error',
    plugins: [react()],
    define,
    build: {
      ssr: path.join(config.root, 'ui/shell/firstScreen/signedOutMarkup.tsx'),
      outDir,
      emptyOutDir: true,
      rollupOptions: { output: { entryFileNames: 'signedOutMarkup.mjs' } },
    },
  });
  const entry = pathToFileURL(path.join(outDir, 'signedOutMarkup.mjs')).href;
  const module = (await import(entry)) as { signedOutMarkup: () => string };
  return module.signedOutMarkup();
}
