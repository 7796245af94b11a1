import { useEffect, useState } from 'react';
import { Icon } from '../../core/display/icons';
import type { ToastMessage } from './toast';
import { toastHasAction, toastLifetimeMs } from './toastRules';

interface ToastProps {
  message: ToastMessage;
  onReload: () => void;
  /** Must keep its identity: the timer restarts when it changes. */
  onClose: () => void;
}

export function Toast({ message, onReload, onClose }: ToastProps) {
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const lifetime = toastLifetimeMs(message, hovered || focused);
  useEffect(() => {
    if (lifetime === null) return;
    const timer = window.setTimeout(onClose, lifetime);
    return () => window.clearTimeout(timer);
  }, [message, lifetime, onClose]);

  const failure = message.tone === 'failure';
  return (
    <div
      className={failure ? 'toast' : 'toast toast-success'}
      role={failure ? 'alert' : 'status'}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget)) setFocused(false);
      }}
    >
      <Icon name={failure ? 'alert' : 'check'} size={16} />
      <span className="toast-text">{message.text}</span>
      {toastHasAction(message) && (
        <button type="button" className="btn-secondary toast-reload" onClick={onReload}>
          重新加载
        </button>
      )}
      <button type="button" className="toast-close" aria-label="关闭提示" onClick={onClose}>
        ×
      </button>
    </div>
  );
}
