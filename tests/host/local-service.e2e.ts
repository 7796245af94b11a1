// Started from the desktop menu, the window brings up the local service itself when nothing
// answers at its built-in address, and takes it down again with the window.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { TEST_HOST_BINARY, childrenNamed, sendCloseRequest, waitFor, waitForWindow } from '../support/host-driver';
import { startService } from '../support/service-process';

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolve(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

async function healthy(port: number): Promise<boolean> {
  try {
    return (await fetch(`http://127.0.0.1:${port}/api/app/health/`)).ok;
  } catch {
    return false;
  }
}

async function launchWithServiceAt(port: number) {
  const home = await mkdtemp(path.join(tmpdir(), 'lumora-host-'));
  const child = spawn(TEST_HOST_BINARY, [], {
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
      XDG_CONFIG_HOME: path.join(home, 'config'),
      LUMORA_TEST_START_SERVICE_AT: `http://127.0.0.1:${port}/api/app/`,
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  child.stderr?.resume();
  const exited = new Promise<number | string>((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal ?? -1)));
  const cleanup = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    await exited;
    await rm(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  };
  return { child, home, exited, cleanup };
}

describe('local service started by the window', () => {
  it('starts the service beside the executable when none answers, and stops it when the window closes', async () => {
    const port = await freePort();
    const host = await launchWithServiceAt(port);
    try {
      await waitFor(async () => ((await healthy(port)) ? true : undefined), 'the started service to answer');
      expect(childrenNamed(host.child.pid!, 'lumora-service')).toHaveLength(1);
      // The service keeps the user's data in the user's own data directory.
      expect(existsSync(path.join(host.home, 'data', 'lumora-service'))).toBe(true);

      await waitForWindow(host.child.pid!);
      await sendCloseRequest(host.child.pid!);
      expect(await host.exited).toBe(0);
      await waitFor(async () => ((await healthy(port)) ? undefined : true), 'the service to stop with the window');
    } finally {
      await host.cleanup();
    }
  });

  it('takes the service down even when the window process is killed', async () => {
    const port = await freePort();
    const host = await launchWithServiceAt(port);
    try {
      await waitFor(async () => ((await healthy(port)) ? true : undefined), 'the started service to answer');
      host.child.kill('SIGKILL');
      await host.exited;
      await waitFor(async () => ((await healthy(port)) ? undefined : true), 'the orphaned service to stop');
    } finally {
      await host.cleanup();
    }
  });

  it('uses a service that already answers instead of starting one', async () => {
    const port = await freePort();
    const service = await startService(port);
    const host = await launchWithServiceAt(port);
    try {
      await waitForWindow(host.child.pid!);
      expect(childrenNamed(host.child.pid!, 'lumora-service')).toHaveLength(0);
    } finally {
      await host.cleanup();
      await service.stop();
    }
  });
});
