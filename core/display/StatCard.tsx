import type { ReactNode } from 'react';

export interface StatCardProps {
  label: ReactNode;
  value: ReactNode;
  suffix?: ReactNode;
  /** With an action the whole card is a button with an arrow at its right edge. */
  onPress?: () => void;
}

export function StatCard({ label, value, suffix, onPress }: StatCardProps) {
  const body = (
    <>
      <span className="stat-label">{label}</span>
      <span className="stat-value">
        {value}
        {suffix !== undefined && <small className="stat-suffix">{suffix}</small>}
      </span>
    </>
  );
  if (!onPress) return <div className="stat-card">{body}</div>;
  return (
    <button type="button" className="stat-card stat-card-pressable" onClick={onPress}>
      {body}
      <span className="stat-arrow" aria-hidden="true">
        ›
      </span>
    </button>
  );
}
