import { RADAR_LABEL_MARGIN, radarChartGeometry, type RadarDimension } from './radarChartGeometry';

const VIEW_WIDTH = 200 + 2 * RADAR_LABEL_MARGIN.x;
const VIEW_HEIGHT = 200 + 2 * RADAR_LABEL_MARGIN.y;

export function RadarChart({ dimensions }: { dimensions: readonly RadarDimension[] }) {
  const g = radarChartGeometry(dimensions);
  if (g.dimensions.length === 0) return <p className="muted-line">暂无维度数据</p>;
  return (
    <div className="radar-chart">
      {/* The axis titles make the shape readable on its own; the legend carries the scores. */}
      <svg
        viewBox={`${-RADAR_LABEL_MARGIN.x} ${-RADAR_LABEL_MARGIN.y} ${VIEW_WIDTH} ${VIEW_HEIGHT}`}
        width={VIEW_WIDTH}
        height={VIEW_HEIGHT}
        aria-hidden="true"
      >
        {g.grid.map((points, i) => (
          <polygon key={i} points={points} fill="none" stroke="#dfe1ea" strokeWidth="1" />
        ))}
        {g.axes.map((end, i) => (
          <line key={i} x1="100" y1="100" x2={end.x} y2={end.y} stroke="#dfe1ea" strokeWidth="1" />
        ))}
        <polygon points={g.values} fill="rgba(89, 103, 232, 0.18)" stroke="var(--brand, #5967e8)" strokeWidth="2" />
        {g.labels.map((label, i) => (
          <text key={i} x={label.x} y={label.y} textAnchor={label.anchor} fontSize="11" fill="#525a6b">
            {label.text}
          </text>
        ))}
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
