import { post } from '../../../core/api/client';
import type { Result } from '../../../core/result';
import type { OptimizationRequest } from './optimizationRules';

/** Sent exactly as entered; the answer is not used. */
export function submitOptimization(request: OptimizationRequest): Promise<Result<unknown>> {
  return post('resume-optimizations/', request);
}
