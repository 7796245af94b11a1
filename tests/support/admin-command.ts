import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { SERVICE_BINARY } from './paths';

const run = promisify(execFile);

/** Runs `lumora-service admin …` on the running service's data directory; answers its output. */
export async function adminCommand(dataDir: string, ...args: string[]): Promise<string> {
  const { stdout } = await run(SERVICE_BINARY, ['admin', '--data-dir', dataDir, ...args], { timeout: 15_000 });
  return stdout;
}
