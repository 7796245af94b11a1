import { createServer, type Server } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import type { AddressInfo } from 'node:net';

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
};

export interface StaticSite {
  url: string;
  close(): Promise<void>;
}

/**
 * Serves a built interface from 127.0.0.1 on a free port; unknown paths fall back to index.html.
 * Every answer carries the content security policy the build wrote for the desktop host, so the
 * browser suites refuse what the window would refuse.
 */
export async function serveDirectory(
  root: string,
  options: { contentPolicy?: boolean; port?: number } = {},
): Promise<StaticSite> {
  const base = path.resolve(root);
  const policy =
    options.contentPolicy === false
      ? null
      : (
          await readFile(path.join(base, 'content-policy.txt'), 'utf8').catch(() => {
            throw new Error(`${base} has no content-policy.txt: not an interface build`);
          })
        ).trim();
  const server: Server = createServer(async (req, res) => {
    const pathname = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    const target = path.resolve(base, '.' + (pathname === '/' ? '/index.html' : pathname));
    const inside = target === base || target.startsWith(base + path.sep);
    const file = inside ? target : path.join(base, 'index.html');
    const body = await readFile(file).catch(() => readFile(path.join(base, 'index.html')));
    const type = TYPES[path.extname(file)] ?? 'text/html; charset=utf-8';
    res.writeHead(200, {
      'Content-Type': type,
      'Cache-Control': 'no-store',
      ...(policy === null ? {} : { 'Content-Security-Policy': policy }),
    });
    res.end(body);
  });
  await new Promise<void>((resolve) => server.listen(options.port ?? 0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** A loopback port free at the moment of asking, for a site whose address must be known before it serves. */
export async function freeLoopbackPort(): Promise<number> {
  const probe = createServer();
  await new Promise<void>((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address() as AddressInfo;
  await new Promise<void>((resolve) => probe.close(() => resolve()));
  return port;
}
