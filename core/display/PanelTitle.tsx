import type { ReactNode } from 'react';

export interface PanelTitleProps {
  title: ReactNode;
  subtitle?: ReactNode;
  /** Shown at the right edge. */
  action?: ReactNode;
}

export function PanelTitle({ title, subtitle, action }: PanelTitleProps) {
  return (
    <div className="panel-title">
      <div className="panel-title-text">
        <h3>{title}</h3>
        {subtitle !== undefined && <p className="panel-subtitle">{subtitle}</p>}
      </div>
      {action !== undefined && <div className="panel-title-action">{action}</div>}
    </div>
  );
}
