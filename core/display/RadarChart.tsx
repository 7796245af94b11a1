import { radarChartGeometry, type RadarDimension } from './radarChartGeometry';

export function RadarChart({ dimensions }: { dimensions: readonly RadarDimension[] }) {
  const g = radarChartGeometry(dimensions);
  if (g.dimensions.length === 0) return <p className="muted-line">暂无维度数据</p>;
  return (
    <div className="radar-chart">
      <svg viewBox="0 0 200 200" width="210" height="210" aria-hidden="true">
        {g.grid.map((points, i) => (
          <polygon key={i} points={points} fill="none" stroke="#dfe1ea" strokeWidth="1" />
        ))}
        <polygon points={g.values} fill="rgba(89, 103, 232, 0.18)" stroke="var(--brand, #5967e8)" strokeWidth="2" />
      </svg>
      <ul className="radar-legend">
        {g.dimensions.map((d, i) => (
          <li key={i}>
            <span>{d.title}</span>
            <strong>{d.score}</strong>
          </li>
        ))}
      </ul>
    </div>
  );
}
