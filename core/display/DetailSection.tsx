import type { ReactNode } from 'react';

export function DetailSection({ heading, children }: { heading: ReactNode; children: ReactNode }) {
  return (
    <section className="detail-section">
      <h4 className="detail-heading">{heading}</h4>
      <div className="detail-content">{children}</div>
    </section>
  );
}
