import { useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';

/**
 * One in-flight guard for an action, or for a group of actions that must not overlap. The ref is
 * taken before the first await, so a second click in the same tick (before React has drawn the
 * busy state) finds it held; `running` only draws the busy caption.
 */
export function useInFlight<Kind extends string = 'run'>() {
  const held = useRef<Kind | null>(null);
  const mounted = useRef(true);
  const [running, setRunning] = useState<Kind | null>(null);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  /** Runs the work unless an action of this guard is already running; false when it was refused. */
  const run = useCallback(async (kind: Kind, work: () => Promise<unknown>): Promise<boolean> => {
    if (held.current !== null) return false;
    held.current = kind;
    setRunning(kind);
    try {
      await work();
    } finally {
      held.current = null;
      if (mounted.current) setRunning(null);
    }
    return true;
  }, []);

  const isHeld = useCallback(() => held.current !== null, []);

  return { running, run, isHeld };
}

export interface GuardedPressProps {
  'aria-disabled'?: true;
  'aria-busy'?: true;
  onClick: (event: MouseEvent<HTMLButtonElement>) => void;
}

/**
 * Props for a button that is unavailable while an action runs. It stays focusable (a disabled
 * button drops the keyboard focus to the page body) and ignores presses instead.
 */
export function guardedPress(blocked: boolean, onPress: () => void, busy = false): GuardedPressProps {
  return {
    'aria-disabled': blocked || busy ? true : undefined,
    'aria-busy': busy ? true : undefined,
    onClick: (event) => {
      if (blocked || busy) {
        event.preventDefault();
        return;
      }
      onPress();
    },
  };
}
