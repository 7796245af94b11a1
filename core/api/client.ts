// CONTRACT STUB — to be implemented (service client). Signatures are fixed; bodies are placeholders.
import type { Result } from '../result';

export interface CallOptions {
  /** Send the sign-in token (default true; only get and post may turn it off). */
  authenticated?: boolean;
}

/** The base URL as used, runs of trailing slashes reduced to one. */
export const API_BASE: string = __LUMORA_API_BASE__;

export declare function get<T = unknown>(path: string, options?: CallOptions): Promise<Result<T>>;
export declare function post<T = unknown>(path: string, body?: unknown, options?: CallOptions): Promise<Result<T>>;
export declare function patch<T = unknown>(path: string, body: unknown): Promise<Result<T>>;
export declare function del<T = unknown>(path: string): Promise<Result<T>>;
