// Started from the desktop menu, the window brings up the local service itself when nothing
// answers at its built-in address, and takes it down again with the window.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import {
  childrenNamed,
  freePort,
  launchTestHost,
  sendCloseRequest,
  waitFor,
  waitForWindow,
} from '../support/host-driver';
import { startService } from '../support/service-process';

async function healthy(port: number): Promise<boolean> {
  try {
    return (await fetch(`http://127.0.0.1:${port}/api/app/health/`)).ok;
  } catch {
    return false;
  }
}

const answering = (port: number) => async () => ((await healthy(port)) ? true : undefined);
const silent = (port: number) => async () => ((await healthy(port)) ? undefined : true);
const launchWithServiceAt = (port: number) =>
  launchTestHost('/', { LUMORA_TEST_START_SERVICE_AT: `http://127.0.0.1:${port}/api/app/` });

describe('local service started by the window', () => {
  it('starts the service beside the executable when none answers, and stops it when the window closes', async () => {
    const port = await freePort();
    const host = await launchWithServiceAt(port);
    try {
      await waitFor(answering(port), 'the started service to answer');
      expect(childrenNamed(host.pid, 'lumora-service')).toHaveLength(1);
      // The service keeps the user's data in the user's own data directory.
      expect(existsSync(path.join(host.home, 'data', 'lumora-service'))).toBe(true);

      await waitForWindow(host.pid);
      await sendCloseRequest(host.pid);
      expect(await host.exited).toBe(0);
      await waitFor(silent(port), 'the service to stop with the window');
    } finally {
      await host.stop();
    }
  });

  it('takes the service down even when the window process is killed', async () => {
    const port = await freePort();
    const host = await launchWithServiceAt(port);
    try {
      await waitFor(answering(port), 'the started service to answer');
      process.kill(host.pid, 'SIGKILL');
      await host.exited;
      await waitFor(silent(port), 'the orphaned service to stop');
    } finally {
      await host.stop();
    }
  });

  it('uses a service that already answers instead of starting one', async () => {
    const port = await freePort();
    const service = await startService(port);
    const host = await launchWithServiceAt(port);
    try {
      await waitForWindow(host.pid);
      expect(childrenNamed(host.pid, 'lumora-service')).toHaveLength(0);
    } finally {
      await host.stop();
      await service.stop();
    }
  });
});
