import { barChartGeometry } from './barChartGeometry';

export function BarChart({ label, values }: { label: string; values: readonly unknown[] }) {
  const bars = barChartGeometry(values);
  return (
    <div className="bar-chart">
      <div className="bar-chart-head">
        <span>{label}</span>
        <span className="muted">最近 {bars.length} 次</span>
      </div>
      <div className="bar-chart-area">
        {bars.map((bar, i) => (
          <div
            key={i}
            className="bar-chart-bar"
            style={{ height: `${bar.heightPercent}%` }}
            title={String(bar.value)}
          />
        ))}
      </div>
    </div>
  );
}
