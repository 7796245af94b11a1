import { createServer, type ServerResponse, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { CANCELLED, createServiceClient, type ServiceClient } from './client';
import { StoreKeys, persistentStore } from '../store/stores';

const GOOD_TOKEN = `h.${Buffer.from(JSON.stringify({ exp: Math.floor(Date.now() / 1000) + 3600 })).toString('base64url')}.sig`;

/** How the loopback server answers the next request. */
let respond: (res: ServerResponse) => void;
let accepted: string | undefined;
let closedEarly: boolean;
let server: Server;
let client: ServiceClient;

const delta = (text: string) => `event: delta\ndata: ${JSON.stringify({ text })}\n\n`;
const done = (envelope: unknown) => `event: done\ndata: ${JSON.stringify(envelope)}\n\n`;
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const events = (res: ServerResponse) => res.writeHead(200, { 'Content-Type': 'text/event-stream' });

beforeAll(async () => {
  server = createServer((req, res) => {
    accepted = req.headers.accept;
    res.on('close', () => {
      if (!res.writableFinished) closedEarly = true;
    });
    req.resume();
    req.on('end', () => respond(res));
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  client = createServiceClient(`http://127.0.0.1:${(server.address() as AddressInfo).port}/api/app/`);
});
afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));
beforeEach(() => {
  closedEarly = false;
  persistentStore.write(StoreKeys.accessToken, GOOD_TOKEN);
});

describe('streamed answers', () => {
  it('hands on each piece as it arrives and gives the done envelope', async () => {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    respond = (res) => {
      events(res);
      res.write(delta('先讲'));
      res.write(delta('背景'));
      void held.then(() => res.end(done({ code: 2000, msg: '', data: { answer: '先讲背景' } })));
    };
    const pieces: string[] = [];
    const result = client.stream('jobs/1/smart-answer/', { question: '问' }, (piece) => {
      pieces.push(piece);
      // The pieces arrive while the answer is still open.
      if (pieces.length === 2) release();
    });
    expect(await result).toEqual({ ok: true, value: { answer: '先讲背景' } });
    expect(pieces).toEqual(['先讲', '背景']);
    expect(accepted).toBe('text/event-stream');
  });

  it.each([
    {
      name: 'a failure envelope',
      respond: (res: ServerResponse) => {
        events(res);
        res.end(delta('一') + done({ code: 5003, msg: 'AI 服务的回答中途断开，请重试', data: null }));
      },
      error: 'AI 服务的回答中途断开，请重试',
    },
    {
      name: 'a plain JSON refusal',
      respond: (res: ServerResponse) => {
        res.writeHead(404, { 'Content-Type': 'application/json' });
        res.end('{"code":4004,"msg":"岗位不存在","data":null}');
      },
      error: '岗位不存在',
    },
    {
      name: 'a stream that ends without done',
      respond: (res: ServerResponse) => {
        events(res);
        res.end(delta('一'));
      },
      error: '与后端服务的连接中断，请重试',
    },
    {
      name: 'a connection cut mid-stream',
      respond: (res: ServerResponse) => {
        events(res);
        res.write(delta('一'));
        setTimeout(() => res.destroy(), 50);
      },
      error: '与后端服务的连接中断，请重试',
    },
  ])('$name gives one line', async (c) => {
    respond = c.respond;
    expect(await client.stream('q/', {}, () => undefined)).toEqual({ ok: false, error: c.error });
  });

  it('a plain JSON answer is read whole', async () => {
    respond = (res) => {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end('{"code":2000,"msg":"","data":{"answer":"整段"}}');
    };
    const pieces: string[] = [];
    expect(await client.stream('q/', {}, (p) => pieces.push(p))).toEqual({ ok: true, value: { answer: '整段' } });
    expect(pieces).toEqual([]);
  });

  it('aborting ends the request at the server', async () => {
    respond = (res) => {
      events(res);
      res.write(delta('一'));
    };
    const controller = new AbortController();
    const result = client.stream('q/', {}, () => controller.abort(), controller.signal);
    expect(await result).toEqual({ ok: false, error: CANCELLED });
    await sleep(100);
    expect(closedEarly).toBe(true);
  });
});
