import { useId } from 'react';
import { groupNumber } from './numberGrouping';
import { PanelTitle } from './PanelTitle';
import { trendChartGeometry, type TrendDay } from './trendChartGeometry';

const LINE_COLOUR = '#6977ee';

export function TrendChart({ days }: { days: readonly TrendDay[] }) {
  const g = trendChartGeometry(days);
  const gradientId = `trend-fill-${useId().replace(/[^a-zA-Z0-9_-]/g, '')}`;
  const single = g.points.length === 1 ? g.points[0] : undefined;
  return (
    <div className="trend-chart">
      <PanelTitle title="近 14 天用量趋势" subtitle="每日实际 Token 消耗" />
      <div className="trend-chart-plot">
        <svg viewBox="0 0 100 100" preserveAspectRatio="none" role="img" aria-label="近14天Token用量折线图">
          <defs>
            <linearGradient id={gradientId} x1="0" y1="0" x2="0" y2="1">
              <stop offset="0%" stopColor={LINE_COLOUR} stopOpacity="0.3" />
              <stop offset="100%" stopColor={LINE_COLOUR} stopOpacity="0" />
            </linearGradient>
          </defs>
          <path d={g.area} fill={`url(#${gradientId})`} />
          <polyline
            points={g.line}
            fill="none"
            stroke={LINE_COLOUR}
            strokeWidth="2"
            vectorEffect="non-scaling-stroke"
          />
        </svg>
        {/* A line through one point draws nothing; the stretched box would distort a circle, so the dot sits outside it. */}
        {single && <span className="trend-chart-dot" style={{ left: `${single.x}%`, top: `${single.y}%` }} />}
      </div>
      <div className="trend-chart-labels">
        <span>{g.startLabel}</span>
        <span>合计 {groupNumber(g.sum)} Token</span>
        <span>{g.endLabel}</span>
      </div>
    </div>
  );
}
