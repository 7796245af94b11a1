// CONTRACT STUB — to be implemented (sign-in state).
export interface UserRecord {
  token?: { access?: string } | null;
  access?: unknown;
  mobile?: string;
  nickname?: string;
  gender?: number;
  email?: string;
  province?: string;
  city?: string;
  [member: string]: unknown;
}

export declare function isTokenValid(token: string, nowMs?: number): boolean;
export declare function token(): string;
export declare function authenticated(): boolean;
export declare function user(): UserRecord | null;
export declare function save(answer: UserRecord): void;
export declare function updateUser(changes: Partial<UserRecord>): void;
export declare function clear(): void;
