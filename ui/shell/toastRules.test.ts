import { describe, expect, it } from 'vitest';
import { toastLifetimeMs } from './toastRules';

describe('toastLifetimeMs', () => {
  it.each([
    ['a failure stays until used or closed', 'failure', false, null],
    ['a failure stays also when not held', 'failure', true, null],
    ['a success clears after three seconds', 'success', false, 3000],
    ['a success waits while hovered or focused', 'success', true, null],
  ] as const)('%s', (_, tone, held, expected) => {
    expect(toastLifetimeMs({ text: '提示', tone }, held)).toBe(expected);
  });
});
