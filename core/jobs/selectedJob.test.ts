import { describe, expect, it } from 'vitest';
import { startingJobId } from './selectedJob';

describe('starting job', () => {
  const jobs = [{ id: 3 }, { id: 11 }];
  it.each<[string | null, { id: number }[], string]>([
    ['11', jobs, '11'],
    [null, jobs, '3'],
    ['99', jobs, '3'],
    ['', jobs, '3'],
    [null, [], ''],
  ])('stored %j gives %j', (stored, list, expected) => {
    expect(startingJobId(stored, list)).toBe(expected);
  });
});
