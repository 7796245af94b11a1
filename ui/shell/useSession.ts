import { useCallback, useEffect, useRef, useState } from 'react';
import { authenticated } from '../../core/auth/session';
import { Events, subscribe } from '../../core/events/bus';

/**
 * Whether someone is signed in. The mirror lets asynchronous flows ask after an await; it moves
 * with every change, so they never see a sign-out late.
 */
export function useSession(onExpired: () => void) {
  const [signedIn, setSignedInState] = useState(() => authenticated());
  const signedInNow = useRef(signedIn);
  const setSignedIn = useCallback((on: boolean) => {
    signedInNow.current = on;
    setSignedInState(on);
  }, []);
  const isSignedIn = useCallback(() => signedInNow.current, []);

  // A token the service refuses returns to the sign-in screen from wherever the user is.
  useEffect(
    () =>
      subscribe(Events.authExpired, () => {
        setSignedIn(false);
        onExpired();
      }),
    [setSignedIn, onExpired],
  );

  return { signedIn, setSignedIn, isSignedIn };
}
