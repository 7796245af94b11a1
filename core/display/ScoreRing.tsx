import { scoreRingGeometry } from './scoreRingGeometry';

export interface ScoreRingProps {
  score: number | string | null | undefined;
  /** The small form of the interview record list: 54 pixels, no caption. */
  compact?: boolean;
}

const THICKNESS = 7;

export function ScoreRing({ score, compact = false }: ScoreRingProps) {
  const { shown, arcDegrees } = scoreRingGeometry(score);
  const size = compact ? 54 : 78;
  const radius = (size - THICKNESS) / 2;
  const circumference = 2 * Math.PI * radius;
  const c = size / 2;
  return (
    <div className={compact ? 'score-ring score-ring-compact' : 'score-ring'} style={{ width: size, height: size }}>
      <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} aria-hidden="true">
        <circle cx={c} cy={c} r={radius} fill="none" stroke="#eceef6" strokeWidth={THICKNESS} />
        {arcDegrees > 0 && (
          // Circles start at three o'clock; turning by −90° starts the arc at the top, running clockwise.
          <circle
            cx={c}
            cy={c}
            r={radius}
            fill="none"
            stroke="var(--brand, #5967e8)"
            strokeWidth={THICKNESS}
            // Flat ends: round caps would add half the thickness at each end, so 1 would look like
            // 15° and 97 like a closed ring.
            strokeLinecap="butt"
            strokeDasharray={`${(arcDegrees / 360) * circumference} ${circumference}`}
            transform={`rotate(-90 ${c} ${c})`}
          />
        )}
      </svg>
      <div className="score-ring-text">
        <strong>{shown}</strong>
        {!compact && <small>综合分</small>}
      </div>
    </div>
  );
}
