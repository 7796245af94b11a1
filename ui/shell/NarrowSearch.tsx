import { cloneElement, useRef, useState, type ReactElement } from 'react';
import { Icon } from '../../core/display/icons';
import { NO_DRAG_ATTRIBUTE } from './dragRegion';

interface SearchFieldProps {
  onDismiss?: () => void;
  autoFocus?: boolean;
  onGo: (key: string) => void;
}

/**
 * A narrow window has no room for the search field in the top bar: a button opens it below the
 * bar instead. Escape on the empty field, or choosing a result, closes it again.
 */
export function NarrowSearch({ children }: { children: ReactElement<SearchFieldProps> }) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const close = (refocus: boolean) => {
    setOpen(false);
    if (refocus) button.current?.focus();
  };
  return (
    <div className="narrow-search" {...{ [NO_DRAG_ATTRIBUTE]: '' }}>
      <button
        ref={button}
        type="button"
        className="icon-button"
        title="搜索"
        aria-label="搜索"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
      >
        <Icon name="search" size={20} />
      </button>
      {open && (
        <div className="narrow-search-popover">
          {/* eslint-disable-next-line react-hooks/refs -- the field calls onDismiss on Escape, never while drawing */}
          {cloneElement(children, {
            autoFocus: true,
            onDismiss: () => close(true),
            onGo: (key: string) => {
              close(false);
              children.props.onGo(key);
            },
          })}
        </div>
      )}
    </div>
  );
}
