import { describe, expect, it } from 'vitest';
import { modeAfterKey } from './modeCardKeys';

describe('mode cards by keyboard', () => {
  it.each([
    ['voice', 'ArrowRight', 'video'],
    ['video', 'ArrowDown', 'text'],
    ['text', 'ArrowRight', 'voice'],
    ['voice', 'ArrowLeft', 'text'],
    ['video', 'ArrowUp', 'voice'],
    ['text', 'Home', 'voice'],
    ['voice', 'End', 'text'],
    ['voice', 'Enter', null],
  ] as const)('from %s, %s chooses %s', (from, key, to) => {
    expect(modeAfterKey(from, key)).toBe(to);
  });
});
