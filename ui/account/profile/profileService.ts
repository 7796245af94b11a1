import { get, post } from '../../../core/api/client';
import type { UserRecord } from '../../../core/auth/session';
import type { Result } from '../../../core/result';
import type { AgreementKind } from './profileRules';

export function updateProfile(body: Record<string, unknown>): Promise<Result<UserRecord | null>> {
  return post<UserRecord | null>('update_wxuser_info/', body);
}

export function sendFeedback(content: string): Promise<Result<unknown>> {
  return post('feedbacks/', { category: 'suggestion', content });
}

export function fetchAgreement(kind: AgreementKind): Promise<Result<unknown>> {
  return get(`agreements/${kind}/`, { authenticated: false });
}

export function removeAccount(): Promise<Result<unknown>> {
  return post('delete_account/', { confirmation: 'DELETE' });
}
