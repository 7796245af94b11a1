// An OpenAI-compatible chat provider on loopback that streams its answer in timed pieces, for
// the suites and benchmarks that watch streamed answers reach the window.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface FakeOpenAi {
  /** What the service's LUMORA_AI_* settings must be to use it. */
  env: Record<string, string>;
  /** Wall-clock times (Date.now) at which each piece of the latest answer was written. */
  pieceTimes(): number[];
  stop(): Promise<void>;
}

/**
 * Every chat completion streams `pieces` as content deltas, `gapMs` apart, the first one at once;
 * a request without "stream" gets them joined as one answer.
 */
export async function startFakeOpenAi(pieces: readonly string[], gapMs: number): Promise<FakeOpenAi> {
  let times: number[] = [];
  const server: Server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (chunk: Buffer) => chunks.push(chunk));
    req.on('end', () => {
      const body = JSON.parse(Buffer.concat(chunks).toString('utf8') || '{}') as { stream?: boolean };
      if (!body.stream) {
        res.writeHead(200, { 'Content-Type': 'application/json' });
        res.end(JSON.stringify({ choices: [{ index: 0, message: { role: 'assistant', content: pieces.join('') } }] }));
        return;
      }
      res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
      times = [];
      let next = 0;
      const send = () => {
        if (res.destroyed) return;
        if (next < pieces.length) {
          const chunk = { choices: [{ index: 0, delta: { content: pieces[next] } }] };
          res.write(`data: ${JSON.stringify(chunk)}\n\n`);
          times.push(Date.now());
          next += 1;
          setTimeout(send, gapMs);
          return;
        }
        const last = { choices: [{ index: 0, delta: {}, finish_reason: 'stop' }], usage: { total_tokens: 120 } };
        res.end(`data: ${JSON.stringify(last)}\n\ndata: [DONE]\n\n`);
      };
      send();
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const port = (server.address() as AddressInfo).port;
  return {
    env: {
      LUMORA_AI_BASE_URL: `http://127.0.0.1:${port}/v1`,
      LUMORA_AI_API_KEY: 'sk-fake-stream',
      LUMORA_AI_MODEL: 'fake-stream',
      LUMORA_SPEECH: '0',
    },
    pieceTimes: () => [...times],
    stop: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
