import { chartNumber } from './chartValues';
import type { Point } from './trendChartGeometry';

export interface RadarDimension {
  title?: string | null;
  score?: number | string | null;
}

export interface RadarGeometry {
  dimensions: { title: string; score: number }[];
  /** Outer end of each axis, at radius 80. */
  axes: Point[];
  /** SVG points of the grid polygons at radii 20, 40, 60, 80. */
  grid: string[];
  /** SVG points of the value polygon. */
  values: string;
  valuePoints: Point[];
}

const MAX_DIMENSIONS = 6;
const GRID_RADII = [20, 40, 60, 80];
const CENTRE = 100;

/** Axis i of n points at −90° + i × 360° / n: the first straight up, the rest clockwise. */
export function radarPoint(i: number, n: number, radius: number): Point {
  const angle = ((-90 + (i * 360) / n) * Math.PI) / 180;
  return { x: CENTRE + Math.cos(angle) * radius, y: CENTRE + Math.sin(angle) * radius };
}

const pointsText = (points: Point[]) => points.map((p) => `${p.x},${p.y}`).join(' ');

export function radarChartGeometry(input: readonly RadarDimension[]): RadarGeometry {
  const dimensions = input.slice(0, MAX_DIMENSIONS).map((d) => ({ title: d.title ?? '', score: chartNumber(d.score) }));
  const n = dimensions.length;
  const ring = (radius: number) => dimensions.map((_, i) => radarPoint(i, n, radius));
  // Scores are not capped at 100: they may reach beyond the outer grid line.
  const valuePoints = dimensions.map((d, i) => radarPoint(i, n, Math.max(4, d.score) * 0.8));
  return {
    dimensions,
    axes: ring(80),
    grid: GRID_RADII.map((r) => pointsText(ring(r))),
    values: pointsText(valuePoints),
    valuePoints,
  };
}
