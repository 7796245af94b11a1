import type { CSSProperties, MouseEvent, ReactNode } from 'react';
import { createPortal } from 'react-dom';

export interface DialogProps {
  title: ReactNode;
  children: ReactNode;
  /** Runs on the close button and on a press outside the box; the caller decides whether to close. */
  onClose: () => void;
  /** Extra style of the box, e.g. a wider one. */
  style?: CSSProperties;
  className?: string;
}

/** Only a press that starts on the layer itself counts as outside; presses inside the box bubble up with another target. */
export function isOutsidePress(event: Pick<MouseEvent, 'target' | 'currentTarget'>): boolean {
  return event.target === event.currentTarget;
}

export function Dialog({ title, children, onClose, style, className }: DialogProps) {
  const layer = (
    <div
      className="dialog-layer"
      onMouseDown={(event) => {
        if (isOutsidePress(event)) onClose();
      }}
    >
      <div className={className ? `dialog-box ${className}` : 'dialog-box'} style={style} role="dialog" aria-modal="true">
        <div className="dialog-header">
          <h3 className="dialog-title">{title}</h3>
          <button type="button" className="dialog-close" aria-label="关闭" onClick={onClose}>
            ×
          </button>
        </div>
        <div className="dialog-content">{children}</div>
      </div>
    </div>
  );
  // A portal keeps the layer over the whole window even inside transformed or clipped panels.
  return typeof document === 'undefined' ? layer : createPortal(layer, document.body);
}
