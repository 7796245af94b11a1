import { describe, expect, it } from 'vitest';
import { barChartGeometry } from './barChartGeometry';
import { trendChartGeometry } from './trendChartGeometry';
import { radarChartGeometry, radarPoint } from './radarChartGeometry';
import { scoreRingGeometry } from './scoreRingGeometry';

describe('bar chart', () => {
  it.each([
    [
      [0, 0],
      [8, 8],
    ],
    [[], [8]],
    [
      [50, 100, 2],
      [50, 100, 8],
    ],
    [[0.5], [50]], // the scale is at least 1
  ])('%j → heights %j', (values, heights) => {
    expect(barChartGeometry(values).map((b) => b.heightPercent)).toEqual(heights);
  });
});

describe('trend chart', () => {
  it('draws one day as a single point at the left edge', () => {
    const g = trendChartGeometry([{ date: '2024-03-07', total: 500 }]);
    expect(g.points).toEqual([{ x: 0, y: 14 }]);
    expect([g.startLabel, g.endLabel, g.sum]).toEqual(['03-07', '03-07', 500]);
  });

  it('spreads days across the box with zero at 92 and the largest at 14', () => {
    const g = trendChartGeometry([
      { date: '2024-03-01', total: 0 },
      { date: '2024-03-02', total: '1000' },
      { date: '2024-03-03' },
      { date: '2024-03-04', total: 500 },
      { date: '2024-03-05', total: 1000 },
    ]);
    expect(g.points).toEqual([
      { x: 0, y: 92 },
      { x: 25, y: 14 },
      { x: 50, y: 92 },
      { x: 75, y: 53 },
      { x: 100, y: 14 },
    ]);
    expect(g.area.startsWith('M0,96 L0,92')).toBe(true);
    expect(g.area.endsWith('L100,14 L100,96 Z')).toBe(true);
    expect([g.startLabel, g.endLabel, g.sum]).toEqual(['03-01', '03-05', 2500]);
  });

  it('counts an empty list as 14 days of zero', () => {
    const g = trendChartGeometry([]);
    expect(g.points).toHaveLength(14);
    expect(g.points.every((p) => p.y === 92)).toBe(true);
    expect([g.startLabel, g.endLabel, g.sum]).toEqual(['14天前', '今天', 0]);
  });
});

describe('radar chart', () => {
  it('uses the first 6 of 8 dimensions, the first axis straight up', () => {
    const dims = Array.from({ length: 8 }, (_, i) => ({ title: `维度${i}`, score: 100 }));
    const g = radarChartGeometry(dims);
    expect(g.dimensions.map((d) => d.title)).toEqual(['维度0', '维度1', '维度2', '维度3', '维度4', '维度5']);
    expect(g.valuePoints).toHaveLength(6);
    expect(g.valuePoints[0]!.x).toBeCloseTo(100);
    expect(g.valuePoints[0]!.y).toBeCloseTo(20); // score 100 reaches the outer grid at radius 80
    expect(g.valuePoints[1]!.x).toBeGreaterThan(100); // clockwise: the second axis leans right
    expect(g.grid).toHaveLength(4);
  });

  it.each([
    [undefined, 3.2],
    [0, 3.2],
    [50, 40],
    [120, 96],
  ])('score %j sits at radius %d', (score, radius) => {
    const g = radarChartGeometry([{ title: 'a', score }, { title: 'b' }, { title: 'c' }, { title: 'd' }]);
    const p = g.valuePoints[0]!;
    expect(p).toEqual({ x: expect.closeTo(100), y: expect.closeTo(100 - radius) });
  });

  it('labels each axis with its title, anchored away from the centre', () => {
    const g = radarChartGeometry([
      { title: '专业能力', score: 80 },
      { title: '沟通表达与逻辑结构能力', score: 60 },
      { title: '抗压', score: 70 },
      { title: '' },
    ]);
    expect(g.labels.map((l) => [l.text, l.anchor])).toEqual([
      ['专业能力', 'middle'],
      ['沟通表达与逻…', 'start'],
      ['抗压', 'middle'],
      ['', 'end'],
    ]);
    // Top label above the outer grid, bottom label below it.
    expect(g.labels[0]!.y).toBeLessThan(20);
    expect(g.labels[2]!.y).toBeGreaterThan(180);
  });

  it('places axis i of n clockwise from the top', () => {
    const right = radarPoint(1, 4, 80);
    expect(right.x).toBeCloseTo(180);
    expect(right.y).toBeCloseTo(100);
  });
});

describe('score ring', () => {
  it.each([
    [120, 120, 360],
    [100, 100, 360],
    [75, 75, 270],
    [0, 0, 0],
    [-5, -5, 0],
    [undefined, 0, 0],
  ])('%j shows %d with an arc of %d°', (score, shown, degrees) => {
    expect(scoreRingGeometry(score)).toEqual({ shown, arcDegrees: degrees });
  });
});
