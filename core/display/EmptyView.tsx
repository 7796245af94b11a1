import type { ReactNode } from 'react';

export interface EmptyViewProps {
  icon: ReactNode;
  title: string;
  text: string;
  /** Usually a button, shown under the text. */
  action?: ReactNode;
}

export function EmptyView({ icon, title, text, action }: EmptyViewProps) {
  return (
    <div className="empty-view">
      <div className="empty-icon">{icon}</div>
      <strong className="empty-title">{title}</strong>
      <p className="empty-text">{text}</p>
      {action !== undefined && <div className="empty-action">{action}</div>}
    </div>
  );
}
