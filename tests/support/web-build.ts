import { execFile } from 'node:child_process';
import { mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { REPO_ROOT } from './paths';

const run = promisify(execFile);

/** Builds the interface with the given service base URL into a fresh temporary directory. */
export async function buildInterface(apiBase: string): Promise<string> {
  const outDir = await mkdtemp(path.join(tmpdir(), 'lumora-web-'));
  await run(
    path.join(REPO_ROOT, 'node_modules', '.bin', 'vite'),
    ['build', '--mode', 'e2e', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'error'],
    {
      cwd: REPO_ROOT,
      env: { ...process.env, LUMORA_API_BASE: apiBase },
      maxBuffer: 16 * 1024 * 1024,
    },
  );
  return outDir;
}
