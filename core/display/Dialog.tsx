import { useContext, useEffect, useId, useRef, type CSSProperties, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { createFocusTrap } from 'focus-trap';
import { tabbable } from 'tabbable';
import { DialogNoticeContext, useDialogLayer } from './dialogLayers';
import { PAGE_HEADING_ATTRIBUTE } from './pageHeading';
import { useLatest } from '../hooks/useLatest';

export interface DialogProps {
  title: ReactNode;
  children: ReactNode;
  /** Runs on the close button, on Escape and on a press outside the box; the caller decides whether to close. */
  onClose: () => void;
  /** Extra style of the box, e.g. a wider one. */
  style?: CSSProperties;
  className?: string;
}

/** Only a press that starts on the layer itself counts as outside; presses inside the box bubble up with another target. */
export function isOutsidePress(event: Pick<MouseEvent, 'target' | 'currentTarget'>): boolean {
  return event.target === event.currentTarget;
}

/** Where focus goes back to: the opener, or the page heading when the opener went with the change. */
export function returnTarget(opener: Element | null, doc: Document): HTMLElement | false {
  if (opener instanceof HTMLElement && opener.isConnected && opener !== doc.body) return opener;
  return doc.querySelector<HTMLElement>(`[${PAGE_HEADING_ATTRIBUTE}]`) ?? false;
}

/**
 * The one modal box of the interface. It takes focus on open (the first control of its content,
 * else its close button), keeps Tab inside, closes on Escape as on ×, and gives focus back to
 * whatever opened it. The shell's message is drawn inside the topmost box, where it can be seen.
 */
export function Dialog({ title, children, onClose, style, className }: DialogProps) {
  const titleId = useId();
  const box = useRef<HTMLDivElement>(null);
  const closeButton = useRef<HTMLButtonElement>(null);
  const content = useRef<HTMLDivElement>(null);
  // The trap lives as long as the box; the latest close handler is read when Escape arrives.
  const close = useLatest(onClose);
  const onTop = useDialogLayer();
  const notice = useContext(DialogNoticeContext);

  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const trap = createFocusTrap(element, {
      initialFocus: () =>
        (content.current ? tabbable(content.current)[0] : undefined) ?? closeButton.current ?? element,
      fallbackFocus: element,
      escapeDeactivates: () => {
        close.current();
        return false;
      },
      // Presses outside are the layer's own rule (close or not); nothing outside is blocked.
      allowOutsideClick: true,
      setReturnFocus: (opener) => returnTarget(opener as Element | null, document),
    });
    trap.activate();
    return () => {
      trap.deactivate();
    };
  }, [close]);

  const layer = (
    <div
      className="dialog-layer"
      onMouseDown={(event) => {
        if (isOutsidePress(event)) onClose();
      }}
    >
      <div
        ref={box}
        className={className ? `dialog-box ${className}` : 'dialog-box'}
        style={style}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <div className="dialog-header">
          <h3 className="dialog-title" id={titleId}>
            {title}
          </h3>
          <button ref={closeButton} type="button" className="dialog-close" aria-label="关闭" onClick={onClose}>
            ×
          </button>
        </div>
        {onTop && notice && <div className="dialog-notice">{notice}</div>}
        {/* A Tab stop of its own, so long content (an agreement, a review) scrolls from the keyboard. */}
        <div className="dialog-content" ref={content} tabIndex={0}>
          {children}
        </div>
      </div>
    </div>
  );
  // A portal keeps the layer over the whole window even inside transformed or clipped panels.
  return typeof document === 'undefined' ? layer : createPortal(layer, document.body);
}
