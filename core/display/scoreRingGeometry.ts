import { chartNumber } from './chartValues';

export interface ScoreRingGeometry {
  /** The number as shown: unchanged, 0 when absent. */
  shown: number;
  /** Clockwise from the top; 0 draws no arc, 360 the full ring. */
  arcDegrees: number;
}

export function scoreRingGeometry(score: number | string | null | undefined): ScoreRingGeometry {
  const shown = chartNumber(score);
  return { shown, arcDegrees: Math.max(0, Math.min(shown, 100) * 3.6) };
}
