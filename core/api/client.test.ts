import { createServer, type IncomingHttpHeaders, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createServiceClient, normalizeBaseUrl, type ServiceClient } from './client';
import { StoreKeys, persistentStore } from '../store/stores';
import { Events, subscribe } from '../events/bus';

const tokenExpiringIn = (seconds: number) =>
  `h.${Buffer.from(JSON.stringify({ exp: Math.floor(Date.now() / 1000) + seconds })).toString('base64url')}.sig`;
const GOOD_TOKEN = tokenExpiringIn(3600);

interface Answer {
  status: number;
  body: string;
  type?: string;
}
interface Seen {
  method: string;
  url: string;
  headers: IncomingHttpHeaders;
  body: string;
}

let server: Server;
let client: ServiceClient;
let port: number;
let answer: Answer;
let seen: Seen[];

beforeAll(async () => {
  server = createServer((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (c: Buffer) => chunks.push(c));
    req.on('end', () => {
      seen.push({
        method: req.method!,
        url: req.url!,
        headers: req.headers,
        body: Buffer.concat(chunks).toString('utf8'),
      });
      res.writeHead(answer.status, { 'Content-Type': answer.type ?? 'application/json; charset=utf-8' });
      res.end(answer.body);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  port = (server.address() as AddressInfo).port;
  // Trailing slashes are reduced to one.
  client = createServiceClient(`http://127.0.0.1:${port}/api/app///`);
});

afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

let raised = 0;
beforeEach(() => {
  seen = [];
  raised = 0;
  persistentStore.write(StoreKeys.accessToken, GOOD_TOKEN);
  persistentStore.write(StoreKeys.user, '{"mobile":"13800000000"}');
});
subscribe(Events.authExpired, () => raised++);

type Call = (c: ServiceClient) => Promise<unknown>;
const getJobs: Call = (c) => c.get('jobs/');

describe('service client against a loopback server', () => {
  const cases: {
    name: string;
    answer: Answer;
    call?: Call;
    token?: string;
    result: { value: unknown } | { error: string };
    expired?: boolean;
    sent?: boolean;
  }[] = [
    { name: 'empty 200 body', answer: { status: 200, body: '' }, result: { value: {} } },
    {
      name: 'code as the text 2000 with a list',
      answer: { status: 200, body: '{"code":"2000","msg":"ok","data":[1,2]}' },
      result: { value: [1, 2] },
    },
    { name: 'data null', answer: { status: 200, body: '{"data":null}' }, result: { value: null } },
    { name: 'bare list', answer: { status: 200, body: '[{"id":"7"}]' }, result: { value: [{ id: '7' }] } },
    {
      name: 'object without data is its own payload',
      answer: { status: 201, body: '{"id":3}' },
      result: { value: { id: 3 } },
    },
    {
      name: '4001 with msg',
      answer: { status: 200, body: '{"code":4001,"msg":"登录已失效"}' },
      result: { error: '登录已失效' },
      expired: true,
    },
    {
      name: '401 with empty body',
      answer: { status: 401, body: '' },
      result: { error: '请求失败（HTTP 401）' },
      expired: true,
    },
    {
      name: '401 on an unauthenticated call still clears',
      answer: { status: 401, body: '{"detail":"无权访问"}' },
      call: (c) => c.post('phone_login/', { mobile: '1' }, { authenticated: false }),
      result: { error: '无权访问' },
      expired: true,
    },
    {
      name: '502 with an HTML page',
      answer: { status: 502, body: '<html><body>Bad Gateway</body></html>', type: 'text/html' },
      result: { error: '服务返回了无法识别的数据（HTTP 502）' },
    },
    {
      name: '401 with an HTML page leaves the sign-in alone',
      answer: { status: 401, body: '<html></html>', type: 'text/html' },
      result: { error: '服务返回了无法识别的数据（HTTP 401）' },
    },
    {
      name: '400 with a field error',
      answer: { status: 400, body: '{"mobile":["手机号格式不正确"]}' },
      result: { error: '手机号格式不正确' },
    },
    {
      name: '500 with code listed first and an empty msg',
      answer: { status: 500, body: '{"code":5000,"msg":"","data":null}' },
      result: { error: '5000' },
    },
    {
      name: '200 with a failing code uses detail after an empty msg',
      answer: { status: 200, body: '{"msg":"","detail":"岗位不存在","code":4004}' },
      result: { error: '岗位不存在' },
    },
    {
      name: 'a JSON text as failure body',
      answer: { status: 400, body: '"验证码错误"' },
      result: { error: '验证码错误' },
    },
    {
      name: 'a number as failure body',
      answer: { status: 503, body: '42' },
      result: { error: '请求失败（HTTP 503）' },
    },
    {
      name: 'a bare text on success is not an envelope',
      answer: { status: 200, body: '"ok"' },
      result: { error: '服务返回了无法识别的数据（HTTP 200）' },
    },
    {
      name: 'token expiring in 5 s',
      answer: { status: 200, body: '{}' },
      token: tokenExpiringIn(5),
      result: { error: '登录状态已过期，请重新登录' },
      expired: true,
      sent: false,
    },
    {
      name: 'no token at all',
      answer: { status: 200, body: '{}' },
      token: '',
      call: (c) => c.del('jobs/1/'),
      result: { error: '登录状态已过期，请重新登录' },
      expired: true,
      sent: false,
    },
  ];

  it.each(cases)('$name', async (t) => {
    answer = t.answer;
    if (t.token !== undefined) persistentStore.write(StoreKeys.accessToken, t.token);
    const result = await (t.call ?? getJobs)(client);
    expect(result).toEqual(
      'value' in t.result ? { ok: true, value: t.result.value } : { ok: false, error: t.result.error },
    );
    expect(persistentStore.read(StoreKeys.accessToken) === null).toBe(Boolean(t.expired));
    expect(persistentStore.read(StoreKeys.user) === null).toBe(Boolean(t.expired));
    expect(raised).toBe(t.expired ? 1 : 0);
    expect(seen.length).toBe(t.sent === false ? 0 : 1);
  });

  it('builds the address and headers the same with or without a leading slash', async () => {
    answer = { status: 200, body: '{}' };
    await client.get('/jobs/');
    await client.get('jobs/');
    await client.patch('questions/5/', { importance: 3 });
    expect(seen.map((s) => `${s.method} ${s.url}`)).toEqual([
      'GET /api/app/jobs/',
      'GET /api/app/jobs/',
      'PATCH /api/app/questions/5/',
    ]);
    for (const s of seen) {
      expect(s.headers['content-type']).toBe('application/json');
      expect(s.headers.authorization).toBe(`JWT ${GOOD_TOKEN}`);
      expect(s.headers.cookie).toBeUndefined();
    }
    expect(seen[2]!.body).toBe('{"importance":3}');
  });

  it('sends no token on unauthenticated calls and a multipart form unchanged', async () => {
    answer = { status: 200, body: '{}' };
    persistentStore.remove(StoreKeys.accessToken);
    await client.post('send_phone_sms_code/', { mobile: '13800000000' }, { authenticated: false });
    expect(seen[0]!.headers.authorization).toBeUndefined();
    expect(seen[0]!.body).toBe('{"mobile":"13800000000"}');

    persistentStore.write(StoreKeys.accessToken, GOOD_TOKEN);
    const form = new FormData();
    form.append('name', '简历.pdf');
    form.append('file', new Blob([new Uint8Array([37, 80, 68, 70])]), '简历.pdf');
    await client.post('resumes/', form);
    expect(seen[1]!.headers['content-type']).toMatch(/^multipart\/form-data; boundary=/);
    expect(seen[1]!.body).toContain('%PDF');
  });

  it('reports an unreachable service with the base URL as used', async () => {
    const closed = createServer();
    await new Promise<void>((resolve) => closed.listen(0, '127.0.0.1', resolve));
    const deadPort = (closed.address() as AddressInfo).port;
    await new Promise<void>((resolve) => closed.close(() => resolve()));
    const result = await createServiceClient(`http://127.0.0.1:${deadPort}/api/app//`).get('jobs/');
    expect(result).toEqual({
      ok: false,
      error: `无法连接后端服务（http://127.0.0.1:${deadPort}/api/app/），请确认服务已启动`,
    });
    expect(persistentStore.read(StoreKeys.accessToken)).toBe(GOOD_TOKEN);
    expect(raised).toBe(0);
  });
});

describe('base URL', () => {
  it.each([
    ['https://x.example/api/app/', 'https://x.example/api/app/'],
    ['https://x.example/api/app////', 'https://x.example/api/app/'],
    ['https://x.example/api/app', 'https://x.example/api/app/'],
    ['', 'http://127.0.0.1:8765/api/app/'],
  ])('%s → %s', (configured, used) => expect(normalizeBaseUrl(configured)).toBe(used));
});
