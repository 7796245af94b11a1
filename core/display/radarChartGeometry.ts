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
  /** Each axis's title just beyond its outer end, anchored away from the centre. */
  labels: RadarLabel[];
}

export interface RadarLabel extends Point {
  text: string;
  anchor: 'start' | 'middle' | 'end';
}

const MAX_DIMENSIONS = 6;
const GRID_RADII = [20, 40, 60, 80];
const CENTRE = 100;
const LABEL_RADIUS = 90;
// Longer titles would run out of the drawing; the legend beside the chart keeps the whole title.
const LABEL_CHARACTERS = 7;
// How far the view reaches past the 200-unit square on each side, for the labels.
export const RADAR_LABEL_MARGIN = { x: 76, y: 16 };

/** Axis i of n points at −90° + i × 360° / n: the first straight up, the rest clockwise. */
export function radarPoint(i: number, n: number, radius: number): Point {
  const angle = ((-90 + (i * 360) / n) * Math.PI) / 180;
  return { x: CENTRE + Math.cos(angle) * radius, y: CENTRE + Math.sin(angle) * radius };
}

const pointsText = (points: Point[]) => points.map((p) => `${p.x},${p.y}`).join(' ');

function shortTitle(title: string): string {
  const characters = Array.from(title.trim());
  return characters.length <= LABEL_CHARACTERS
    ? characters.join('')
    : `${characters.slice(0, LABEL_CHARACTERS - 1).join('')}…`;
}

function axisLabel(i: number, n: number, title: string): RadarLabel {
  const end = radarPoint(i, n, LABEL_RADIUS);
  const dx = end.x - CENTRE;
  const dy = end.y - CENTRE;
  const anchor = Math.abs(dx) < 1 ? 'middle' : dx > 0 ? 'start' : 'end';
  // Text hangs from its baseline: a label under the chart moves down by its height.
  const y = dy > 1 ? end.y + 10 : Math.abs(dy) <= 1 ? end.y + 4 : end.y;
  return { x: end.x, y, anchor, text: shortTitle(title) };
}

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
    labels: dimensions.map((d, i) => axisLabel(i, n, d.title)),
  };
}
