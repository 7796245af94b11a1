import { execFileSync } from 'node:child_process';
import { describe, expect, it } from 'vitest';

describe('generated contract files', () => {
  it('match contract/schema and contract/constants.json', () => {
    // Throws with the stale files named when an edit to contract/ was not followed by a generation.
    expect(() => execFileSync(process.execPath, ['contract/generate.mjs', '--check'], { stdio: 'pipe' })).not.toThrow();
  }, 60_000);
});
