import { describe, expect, it } from 'vitest';
import {
  analysisMix,
  durationSeries,
  interviewHeading,
  interviewState,
  latestScore,
  resumeState,
  scoreSeries,
  wholeMinutes,
} from './homeRules';

const done = (score: unknown, id = 0) => ({ id, status: 'completed', score, duration_seconds: 60 });

describe('home derived values', () => {
  it('scores the first ten completed interviews, oldest first, skipping open runs', () => {
    const twelve = Array.from({ length: 12 }, (_, i) => done(90 - i, i));
    const list = [{ id: 'open', status: 'in_progress', score: null }, ...twelve];
    expect(scoreSeries(list)).toEqual([81, 82, 83, 84, 85, 86, 87, 88, 89, 90]);
    expect(scoreSeries([done(null), done('x'), done(70)])).toEqual([70, 0, 0]);
    expect(scoreSeries([])).toEqual([]);
  });

  it.each([
    [90, 2],
    [89, 1],
    [30, 1],
    [29, 0],
    [0, 0],
    [null, 0],
    [undefined, 0],
    [754, 13],
  ])('%s seconds count as %i minutes', (seconds, minutes) => {
    expect(wholeMinutes(seconds)).toBe(minutes);
  });

  it('takes durations of the first ten interviews of any status, oldest first', () => {
    const list = Array.from({ length: 11 }, (_, i) => ({
      id: i,
      status: i === 0 ? 'in_progress' : 'completed',
      duration_seconds: (i + 1) * 60,
    }));
    expect(durationSeries(list)).toEqual([10, 9, 8, 7, 6, 5, 4, 3, 2, 1]);
  });

  it.each([
    [[], 0],
    [[{ id: 1, score: null }], 0],
    [
      [
        { id: 1, score: 77 },
        { id: 2, score: 90 },
      ],
      77,
    ],
  ])('latest score of %j is %i', (list, score) => {
    expect(latestScore(list)).toBe(score);
  });

  it('counts analyses by kind and reads the latest interview', () => {
    expect(
      analysisMix([
        { id: 1, analysis_type: 'job' },
        { id: 2, analysis_type: 'match' },
        { id: 3, analysis_type: 'match' },
        { id: 4 },
      ]),
    ).toEqual({ job: 1, resume: 0, match: 2 });
    expect([resumeState(0), resumeState(1)]).toEqual(['待完善', '已上传']);
    expect([interviewHeading({ id: 1, job_title: undefined }), interviewState({ id: 1, status: 'reviewing' })]).toEqual(
      ['综合面试', '进行中'],
    );
  });
});
