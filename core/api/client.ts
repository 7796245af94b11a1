// The one channel to the service: headers, token check, envelope unwrapping, one Chinese line per failure.
import { err, ok, type Result } from '../result';
import { DEFAULT_SERVICE_BASE } from '../contract/constants';
import { clear, isTokenValid, token } from '../auth/session';
import { Events, raise } from '../events/bus';
import { isRecord } from '../contract/payload';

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
}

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

  async function call<T>(method: string, path: string, body: unknown, authenticated: boolean): Promise<Result<T>> {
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

    const url = baseUrl + (path.startsWith('/') ? path.slice(1) : path);
    const init: RequestInit = { method, headers, credentials: 'omit', cache: 'no-store' };
    if (body !== undefined) init.body = form ? (body as FormData) : JSON.stringify(body);

    let status: number;
    let text: string;
    try {
      const response = await fetchImpl(url, init);
      status = response.status;
      text = await response.text();
    } catch {
      return err(`无法连接后端服务（${baseUrl}），请确认服务已启动`);
    }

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

  return {
    baseUrl,
    get: (path, options) => call('GET', path, undefined, options?.authenticated ?? true),
    post: (path, body, options) => call('POST', path, body, options?.authenticated ?? true),
    patch: (path, body) => call('PATCH', path, body, true),
    del: (path) => call('DELETE', path, undefined, true),
  };
}

const client = createServiceClient(API_BASE);

export const get = client.get;
export const post = client.post;
export const patch = client.patch;
export const del = client.del;
