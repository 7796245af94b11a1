import { chartNumber, chartScale } from './chartValues';

export interface TrendDay {
  date?: string | null;
  total?: number | string | null;
}

export interface Point {
  x: number;
  y: number;
}

export interface TrendGeometry {
  values: number[];
  points: Point[];
  /** SVG points of the line. */
  line: string;
  /** SVG path of the filled area under the line, closed along the bottom. */
  area: string;
  sum: number;
  startLabel: string;
  endLabel: string;
}

const EMPTY_DAYS = 14;
const dayLabel = (date: string | null | undefined) => (date ?? '').slice(5);

/** Points in a 100 × 100 box: zero at y 92, the largest value at y 14. */
export function trendChartGeometry(days: readonly TrendDay[]): TrendGeometry {
  const values = days.length === 0 ? new Array<number>(EMPTY_DAYS).fill(0) : days.map((day) => chartNumber(day.total));
  const scale = chartScale(values);
  const step = Math.max(values.length - 1, 1);
  const points = values.map((value, i) => ({ x: (i / step) * 100, y: 92 - (value / scale) * 78 }));
  const coords = points.map((p) => `${p.x},${p.y}`);
  return {
    values,
    points,
    line: coords.join(' '),
    area: `M0,96 L${coords.join(' L')} L100,96 Z`,
    sum: values.reduce((a, b) => a + b, 0),
    startLabel: days.length === 0 ? '14天前' : dayLabel(days[0]!.date),
    endLabel: days.length === 0 ? '今天' : dayLabel(days[days.length - 1]!.date),
  };
}
