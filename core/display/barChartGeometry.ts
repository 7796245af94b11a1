import { chartNumber, chartScale } from './chartValues';

export interface Bar {
  value: number;
  /** Percent of the 105-pixel drawing area, never below 8 so a zero still shows. */
  heightPercent: number;
}

export function barChartGeometry(values: readonly unknown[]): Bar[] {
  const numbers = values.length === 0 ? [0] : values.map(chartNumber);
  const scale = chartScale(numbers);
  return numbers.map((value) => ({ value, heightPercent: Math.max(8, (value / scale) * 100) }));
}
