// Sign-in state: the access token and the user record, kept in the persistent store.
import { StoreKeys, persistentStore } from '../store/stores';
import type { User, UserToken } from '../contract/generated/records';
import { isRecord, scalarText } from '../contract/payload';
import type { UncheckedRecord } from '../contract/readRecord';

/** The sign-in answer as stored; older answers put the token at the top or name the id user_id. */
export interface UserRecord extends UncheckedRecord<User> {
  token?: (Partial<UserToken> & { refresh?: unknown }) | null;
  access?: unknown;
  user_id?: unknown;
  mobile?: string;
  nickname?: string;
  gender?: number;
  email?: string;
  province?: string;
  city?: string;
}

/** Tokens that expire within this margin are already treated as expired. */
const EXPIRY_MARGIN_MS = 10_000;

function decodeBase64Url(segment: string): string {
  const base64 = segment.replace(/-/g, '+').replace(/_/g, '/');
  const binary = atob(base64); // throws on characters outside Base64; missing padding is accepted
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
}

/** Reads only `exp` of the payload; the signature is the service's business. */
export function isTokenValid(token: string, nowMs: number = Date.now()): boolean {
  if (!token) return false;
  const payload = token.split('.')[1];
  if (!payload) return false;
  try {
    const claims: unknown = JSON.parse(decodeBase64Url(payload));
    if (typeof claims !== 'object' || claims === null || Array.isArray(claims)) return false;
    const exp = (claims as { exp?: unknown }).exp;
    return typeof exp === 'number' && exp * 1000 > nowMs + EXPIRY_MARGIN_MS;
  } catch {
    return false;
  }
}

export function token(): string {
  return persistentStore.read(StoreKeys.accessToken) ?? '';
}

export function authenticated(): boolean {
  return isTokenValid(token());
}

/** A stored record that is not a JSON object counts as absent. */
export function user(): UserRecord | null {
  const stored = persistentStore.read(StoreKeys.user);
  if (stored === null) return null;
  try {
    const parsed: unknown = JSON.parse(stored);
    return isRecord(parsed) ? (parsed as UserRecord) : null;
  } catch {
    return null;
  }
}

/** The token inside `token` wins over a top-level `access`. */
export function accessTokenOf(answer: UserRecord): string {
  const nested = answer.token && typeof answer.token === 'object' ? scalarText(answer.token.access) : '';
  return nested || scalarText(answer.access);
}

export function save(answer: UserRecord): void {
  persistentStore.write(StoreKeys.accessToken, accessTokenOf(answer));
  persistentStore.write(StoreKeys.user, JSON.stringify(answer));
}

export function updateUser(changes: Partial<UserRecord>): void {
  persistentStore.write(StoreKeys.user, JSON.stringify({ ...(user() ?? {}), ...changes }));
}

export function clear(): void {
  persistentStore.remove(StoreKeys.accessToken);
  persistentStore.remove(StoreKeys.user);
}
