// Command results into the page through the host's page extension: the bytes arrive without
// any fetch, the page cannot reach the extension's function itself, an installed host finds the
// module, and without it the results still arrive over the transfer path.
import { copyFile, mkdir, mkdtemp, rm } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { TEST_HOST_BINARY, startHost, type HostSession } from '../support/host-driver';

const EXTENSION_MODULE = path.join(path.dirname(TEST_HOST_BINARY), 'web-extensions', 'lumora-page-extension.so');

const big = Buffer.alloc(5 * 1024 * 1024 + 3);
for (let i = 0; i < big.length; i += 1) big[i] = (i * 2654435761) >>> 24;
const files: Record<string, Buffer> = {
  '/big.pdf': big,
  '/empty.pdf': Buffer.alloc(0),
  '/small.pdf': Buffer.from('%PDF-1.4 小'),
};

let server: Server;
let base = '';
// The file server stands where the service would: the one address on this machine a download may reach.
const asTheService = () => ({ LUMORA_TEST_SERVICE_BASE: `${base}/api/app/` });

beforeAll(async () => {
  server = createServer((req, res) => {
    const file = files[req.url ?? ''];
    if (file) res.writeHead(200, { 'content-length': file.length }).end(file);
    else res.writeHead(404).end();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
});

afterAll(async () => {
  await new Promise((resolve) => server.close(resolve));
});

const checksum = (bytes: Uint8Array) => bytes.reduce((sum, x, i) => (sum + x * ((i % 251) + 1)) % 1000000007, 0);
const CHECKSUM_IN_PAGE = '(b) => b.reduce((s, x, i) => (s + x * (i % 251 + 1)) % 1000000007, 0)';

/** Downloads each file in the page and answers its size and checksum, or the error text. */
async function downloadAll(host: HostSession): Promise<Record<string, unknown>> {
  const got: Record<string, unknown> = {};
  for (const name of Object.keys(files)) {
    const outcome = await host.evaluate<{ size: number; sum: number }>(
      `window.__LUMORA__.invoke('download_remote_file', { url: '${base}${name}' })
         .then((b) => ({ size: b.length, sum: (${CHECKSUM_IN_PAGE})(b) }))`,
    );
    got[name] = outcome.ok ? outcome.value : outcome.error;
  }
  return got;
}

const expected = Object.fromEntries(
  Object.entries(files).map(([name, file]) => [name, { size: file.length, sum: checksum(file) }]),
);

/** How many results this document fetched over the transfer path (the page's own resource timing). */
const transferFetches = (host: HostSession) =>
  host.execute<number>(
    "return performance.getEntriesByType('resource').filter((e) => e.name.includes('/__transfer__/')).length",
  );

describe('command results through the page extension', () => {
  let host: HostSession;

  beforeAll(async () => {
    host = await startHost({ env: asTheService() });
  });

  afterAll(async () => {
    await host?.stop();
  });

  it('delivers exact bytes, empty ones too, without a fetch, in every new document', async () => {
    for (const page of ['/__test__/bridge.html', '/__test__/bridge.html?again']) {
      await host.navigate(page);
      // The extension's function was taken by the bridge script before the page's own scripts.
      const reachable = await host.execute<unknown[]>(
        'return [typeof window.__lumoraTakeResult, Object.getOwnPropertyNames(window).filter((n) => /lumora/i.test(n))]',
      );
      expect(reachable).toEqual(['undefined', ['__LUMORA__']]);
      expect(await downloadAll(host)).toEqual(expected);
      expect(await transferFetches(host)).toBe(0);
    }
    // The page owns its copy: writing into one result leaves the next one of the same file intact.
    const written = await host.evaluate<number[]>(
      `window.__LUMORA__.invoke('download_remote_file', { url: '${base}/big.pdf' })
         .then((b) => { b[0] ^= 0xff; b[b.length - 1] = 7; return [b[0], b[b.length - 1]]; })`,
    );
    expect(written).toEqual({ ok: true, value: [big[0]! ^ 0xff, 7] });
    expect(await downloadAll(host)).toEqual(expected);
  });
});

describe('the page extension of a relocated host', () => {
  // Copies of the test build: in an installation's layout (the module under ../lib/lumora), and
  // alone, where the results still arrive over the transfer path.
  it.each([
    { layout: 'installed', module: 'lib/lumora/web-extensions', fetches: 0 },
    { layout: 'without the module', module: undefined, fetches: Object.keys(files).length },
  ])('delivers the results $layout', async ({ module, fetches }) => {
    const folder = await mkdtemp(path.join(tmpdir(), 'lumora-layout-'));
    const binary = path.join(folder, 'bin', 'lumora-test');
    await mkdir(path.dirname(binary));
    await copyFile(TEST_HOST_BINARY, binary);
    if (module) {
      await mkdir(path.join(folder, module), { recursive: true });
      await copyFile(EXTENSION_MODULE, path.join(folder, module, path.basename(EXTENSION_MODULE)));
    }
    const host = await startHost({ binary, env: asTheService() });
    try {
      await host.navigate('/__test__/bridge.html');
      expect(await downloadAll(host)).toEqual(expected);
      expect(await transferFetches(host)).toBe(fetches);
    } finally {
      await host.stop();
      await rm(folder, { recursive: true, force: true });
    }
  });
});
