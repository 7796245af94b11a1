// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { ScoreRing } from './ScoreRing';

afterEach(cleanup);

/** The arc as drawn, caps included, in degrees of the ring. */
function drawnDegrees(container: HTMLElement): number {
  const arc = container.querySelectorAll('circle')[1];
  if (!arc) return 0;
  const radius = Number(arc.getAttribute('r'));
  const circumference = 2 * Math.PI * radius;
  const dash = Number(arc.getAttribute('stroke-dasharray')!.split(' ')[0]);
  const caps = arc.getAttribute('stroke-linecap') === 'butt' ? 0 : Number(arc.getAttribute('stroke-width'));
  return ((dash + caps) / circumference) * 360;
}

describe('score ring', () => {
  it.each([
    [1, 3.6],
    [50, 180],
    [97, 349.2],
    [100, 360],
    [130, 360],
    [0, 0],
  ])('draws a score of %d as an arc of %d°', (score, degrees) => {
    for (const compact of [false, true]) {
      const { container } = render(<ScoreRing score={score} compact={compact} />);
      expect(drawnDegrees(container)).toBeCloseTo(degrees, 6);
      cleanup();
    }
  });
});
