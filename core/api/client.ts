// The one channel to the service: headers, token check, envelope unwrapping, one Chinese line per failure.
import { err, ok, type Result } from '../result';
import { DEFAULT_SERVICE_BASE } from '../contract/constants';
import { clear, isTokenValid, token } from '../auth/session';
import { Events, raise } from '../events/bus';
import { isRecord } from '../contract/payload';
import { ServerEventReader } from './serverEvents';

export interface CallOptions {
  /** Send the sign-in token (default true; only get and post may turn it off). */
  authenticated?: boolean;
}

export interface ServiceClient {
  readonly baseUrl: string;
  get<T = unknown>(path: string, options?: CallOptions): Promise<Result<T>>;
  post<T = unknown>(path: string, body?: unknown, options?: CallOptions): Promise<Result<T>>;
  patch<T = unknown>(path: string, body: unknown): Promise<Result<T>>;
  del<T = unknown>(path: string): Promise<Result<T>>;
  /**
   * A POST whose answer may come as server-sent events: the text of each `delta` goes to `onText`
   * as it arrives, and the `done` envelope is the result. A plain JSON answer is read as `post`
   * reads it. Aborting the signal ends the request and gives CANCELLED.
   */
  stream<T = unknown>(
    path: string,
    body: unknown,
    onText: (piece: string) => void,
    signal?: AbortSignal,
  ): Promise<Result<T>>;
}

/** The error of a streamed request whose signal was aborted; nobody shows it. */
export const CANCELLED = '已取消';
const STREAM_BROKEN = '与后端服务的连接中断，请重试';

/** Runs of slashes at the end become one; a base without one gets it, so paths never glue onto the last segment. */
export function normalizeBaseUrl(configured: string): string {
  const base = configured.trim() || DEFAULT_SERVICE_BASE;
  return base.replace(/\/*$/, '/');
}

/** The base URL as used, runs of trailing slashes reduced to one. */
export const API_BASE: string = normalizeBaseUrl(__LUMORA_API_BASE__);

export const SESSION_EXPIRED = '登录状态已过期，请重新登录';

function expireSession(): void {
  clear();
  raise(Events.authExpired);
}

function isBlank(value: unknown): boolean {
  if (value === undefined || value === null || value === false || value === 0 || value === '') return true;
  if (Array.isArray(value)) return value.length === 0;
  if (isRecord(value)) return Object.keys(value).length === 0;
  return false;
}

/** First present and non-blank of `msg`, `detail`, the first member (or item); null when none. */
function pickMessage(body: Record<string, unknown> | unknown[]): unknown {
  if (Array.isArray(body)) return isBlank(body[0]) ? null : body[0];
  for (const candidate of [body.msg, body.detail, Object.values(body)[0]]) {
    if (!isBlank(candidate)) return candidate;
  }
  return null;
}

function messageText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (Array.isArray(value)) return value.map(messageText).join(',');
  // A nested error object (e.g. {errors: {mobile: [...]}}) is read by the same rule as the body.
  if (isRecord(value)) {
    const inner = pickMessage(value);
    return inner === null ? '' : messageText(inner);
  }
  return value === null || value === undefined ? '' : String(value);
}

/** The text a failed answer shows, by the envelope's error rule. */
export function errorText(body: unknown, status: number): string {
  const fallback = `请求失败（HTTP ${status}）`;
  if (typeof body === 'string') return body || fallback;
  if (Array.isArray(body) || isRecord(body)) {
    const picked = pickMessage(body);
    const text = picked === null ? '' : messageText(picked);
    return text || fallback;
  }
  return fallback;
}

function codeOf(body: unknown): number | undefined {
  if (!isRecord(body) || !('code' in body)) return undefined;
  const code = body.code;
  return typeof code === 'number' || typeof code === 'string' ? Number(code) : NaN;
}

export function createServiceClient(
  configuredBase: string,
  fetchImpl: typeof fetch = (...a) => fetch(...a),
): ServiceClient {
  const baseUrl = normalizeBaseUrl(configuredBase);

  const unreachable = () => err(`无法连接后端服务（${baseUrl}），请确认服务已启动`);

  /** The request's headers, or the failure of an expired session. */
  function headersFor(body: unknown, authenticated: boolean): Result<Record<string, string>> {
    const form = typeof FormData !== 'undefined' && body instanceof FormData;
    const headers: Record<string, string> = {};
    if (!form) headers['Content-Type'] = 'application/json';
    if (authenticated) {
      const stored = token();
      if (!isTokenValid(stored)) {
        expireSession();
        return err(SESSION_EXPIRED);
      }
      headers.Authorization = `JWT ${stored}`;
    }
    return ok(headers);
  }

  function requestOf(method: string, path: string, body: unknown, headers: Record<string, string>) {
    const url = baseUrl + (path.startsWith('/') ? path.slice(1) : path);
    const init: RequestInit = { method, headers, credentials: 'omit', cache: 'no-store' };
    const form = typeof FormData !== 'undefined' && body instanceof FormData;
    if (body !== undefined) init.body = form ? (body as FormData) : JSON.stringify(body);
    return { url, init };
  }

  /** The envelope's data, or its one line of failure. */
  function envelope<T>(status: number, text: string): Result<T> {
    let parsed: unknown = {};
    if (text !== '') {
      try {
        parsed = JSON.parse(text);
      } catch {
        return err(`服务返回了无法识别的数据（HTTP ${status}）`);
      }
    }

    const code = codeOf(parsed);
    if (status >= 200 && status < 300 && (code === undefined || code === 2000)) {
      if (isRecord(parsed)) return ok(('data' in parsed ? parsed.data : parsed) as T);
      if (Array.isArray(parsed)) return ok(parsed as T);
      // A bare text, number, boolean or null is no envelope at all.
      return err(`服务返回了无法识别的数据（HTTP ${status}）`);
    }
    if (status === 401 || code === 4001) expireSession();
    return err(errorText(parsed, status));
  }

  async function call<T>(method: string, path: string, body: unknown, authenticated: boolean): Promise<Result<T>> {
    const headers = headersFor(body, authenticated);
    if (!headers.ok) return headers;
    const { url, init } = requestOf(method, path, body, headers.value);
    let status: number;
    let text: string;
    try {
      const response = await fetchImpl(url, init);
      status = response.status;
      text = await response.text();
    } catch {
      return unreachable();
    }
    return envelope<T>(status, text);
  }

  /** The `done` envelope's text, handing each delta's text on; null when the stream broke off. */
  async function readEvents(body: ReadableStream<Uint8Array>, onText: (piece: string) => void): Promise<string | null> {
    // A read() loop, not `for await`: the desktop window's web view cannot iterate a body.
    const reader = body.getReader();
    const decoder = new TextDecoder();
    const events = new ServerEventReader();
    for (;;) {
      const { value, done } = await reader.read();
      if (done) return null;
      for (const event of events.feed(decoder.decode(value, { stream: true }))) {
        if (event.name === 'done') {
          void reader.cancel().catch(() => undefined);
          return event.data;
        }
        if (event.name !== 'delta') continue;
        try {
          const piece: unknown = JSON.parse(event.data);
          if (isRecord(piece) && typeof piece.text === 'string' && piece.text !== '') onText(piece.text);
        } catch {
          // A damaged piece is skipped; the done envelope carries the whole answer anyway.
        }
      }
    }
  }

  async function stream<T>(
    path: string,
    body: unknown,
    onText: (piece: string) => void,
    signal?: AbortSignal,
  ): Promise<Result<T>> {
    const headers = headersFor(body, true);
    if (!headers.ok) return headers;
    const { url, init } = requestOf('POST', path, body, { ...headers.value, Accept: 'text/event-stream' });
    if (signal) init.signal = signal;
    let response: Response;
    try {
      response = await fetchImpl(url, init);
    } catch {
      return signal?.aborted ? err(CANCELLED) : unreachable();
    }
    const type = response.headers.get('Content-Type') ?? '';
    try {
      if (!type.startsWith('text/event-stream') || !response.body)
        return envelope<T>(response.status, await response.text());
      const done = await readEvents(response.body, onText);
      return done === null ? err(STREAM_BROKEN) : envelope<T>(response.status, done);
    } catch {
      return signal?.aborted ? err(CANCELLED) : err(STREAM_BROKEN);
    }
  }

  return {
    baseUrl,
    get: (path, options) => call('GET', path, undefined, options?.authenticated ?? true),
    post: (path, body, options) => call('POST', path, body, options?.authenticated ?? true),
    patch: (path, body) => call('PATCH', path, body, true),
    del: (path) => call('DELETE', path, undefined, true),
    stream,
  };
}

const client = createServiceClient(API_BASE);

export const get = client.get;
export const post = client.post;
export const patch = client.patch;
export const del = client.del;
export const stream = client.stream;
