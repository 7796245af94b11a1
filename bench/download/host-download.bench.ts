// A 20 MB resume from a loopback server into the page as bytes through the real host's
// `download_remote_file`, beside a plain loopback transfer of the same file in the same run.
// Prints figures (medians of several rounds); the target is a page delivery within 2x the plain
// transfer.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, it } from 'vitest';
import { startHost, type HostSession } from '../../tests/support/host-driver';
import { printBenchResult } from '../support/benchResult';

const SIZE = 20_971_520;
// The first round warms both paths (connections, page code, allocator) and is not counted.
const ROUNDS = 11;

let server: Server;
let url = '';
// The same file on the service's port, which the page may reach: a page fetch without the host
// in between shows WebKit's own cost of bringing the bytes into the page.
const DIRECT_URL = 'http://127.0.0.1:8765/resume.pdf';
let direct: Server | undefined;
let host: HostSession;

beforeAll(async () => {
  const file = Buffer.alloc(SIZE);
  for (let i = 0; i < SIZE; i += 1) file[i] = (i * 2654435761) >>> 13;
  server = createServer((req, res) => {
    res.writeHead(200, { 'content-type': 'application/pdf', 'content-length': SIZE });
    res.end(file);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/resume.pdf`;
  const withOrigin = createServer((req, res) => {
    res.writeHead(200, {
      'content-type': 'application/pdf',
      'content-length': SIZE,
      'access-control-allow-origin': 'lumora://app',
    });
    res.end(file);
  });
  direct = await new Promise<Server | undefined>((resolve) => {
    withOrigin.once('error', () => resolve(undefined));
    withOrigin.listen(8765, '127.0.0.1', () => resolve(withOrigin));
  });
  // The host fetches from loopback only for its own service: the test build is told this server is it.
  host = await startHost({ env: { LUMORA_TEST_SERVICE_BASE: `${new URL(url).origin}/api/app/` } });
  await host.navigate('/__test__/bridge.html');
});

afterAll(async () => {
  await host?.stop();
  await new Promise((resolve) => server.close(resolve));
  if (direct) await new Promise((resolve) => direct!.close(resolve));
});

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

it('prints the page delivery against the plain loopback transfer', async () => {
  const plain: number[] = [];
  const page: number[] = [];
  const webkit: number[] = [];
  for (let round = -1; round < ROUNDS; round += 1) {
    const started = performance.now();
    const body = await (await fetch(url)).arrayBuffer();
    const plainMs = performance.now() - started;
    if (body.byteLength !== SIZE) throw new Error('plain transfer: wrong size');

    const result = await host.evaluate<{ ms: number; size: number }>(
      `(async () => { const t = performance.now(); const b = await window.__LUMORA__.invoke('download_remote_file', { url: ${JSON.stringify(url)} });
         return { ms: performance.now() - t, size: b.length }; })()`,
    );
    if (!result.ok) throw new Error(result.error);
    if (result.value.size !== SIZE) throw new Error('page delivery: wrong size');
    let directMs = 0;
    if (direct) {
      const fetched = await host.evaluate<{ ms: number; size: number }>(
        `(async () => { const t = performance.now(); const b = await (await fetch(${JSON.stringify(DIRECT_URL)})).arrayBuffer();
           return { ms: performance.now() - t, size: b.byteLength }; })()`,
      );
      if (!fetched.ok) throw new Error(fetched.error);
      if (fetched.value.size !== SIZE) throw new Error('page fetch: wrong size');
      directMs = fetched.value.ms;
    }
    if (round < 0) continue;
    plain.push(plainMs);
    page.push(result.value.ms);
    if (direct) webkit.push(directMs);
  }
  const line = (label: string, values: number[]) =>
    `  ${label.padEnd(46)} median ${median(values).toFixed(1).padStart(8)} ms   min ${Math.min(...values)
      .toFixed(1)
      .padStart(8)} ms   max ${Math.max(...values)
      .toFixed(1)
      .padStart(8)} ms`;
  console.log(
    [
      `download_remote_file into the page, ${SIZE} bytes from 127.0.0.1, ${ROUNDS} rounds`,
      line('plain loopback transfer (HTTP client)', plain),
      line('host command -> bytes in the page', page),
      direct ? line('page fetch of the same file (WebKit alone)', webkit) : '  (port 8765 busy: no page fetch figure)',
      `  ratio ${(median(page) / median(plain)).toFixed(2)} (target <= 2)`,
    ].join('\n'),
  );
  printBenchResult({
    name: '20 MB into the page',
    value: median(page),
    unit: 'ms',
    target: '<= 2x the peer',
    pass: median(page) / median(plain) <= 2,
    peer: 'plain loopback transfer',
    peer_value: median(plain),
  });
});
