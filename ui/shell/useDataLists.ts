import { useCallback, useEffect, useRef, useState } from 'react';
import { token, user } from '../../core/auth/session';
import { EMPTY_LISTS, type DataLists } from '../../core/records/records';
import { accountKey, fetchAllLists } from './dataReload';
import { fetchNotices } from './notices/noticesService';

interface ListCallbacks {
  isSignedIn: () => boolean;
  fail: (text: string) => void;
  clearToast: () => void;
}

/** The six lists every page reads, loaded on sign-in and on every reload a page asks for. */
export function useDataLists(signedIn: boolean, { isSignedIn, fail, clearToast }: ListCallbacks) {
  const [lists, setLists] = useState<DataLists>(EMPTY_LISTS);
  const [loadingCount, setLoadingCount] = useState(0);
  // The loading view stands in for the page only before the first load: drawn on every reload it
  // would take the page down, with whatever the user had typed into it.
  const [firstLoadDone, setFirstLoadDone] = useState(false);
  // The account the lists belong to: another account signing in starts from empty lists.
  const listsOwner = useRef(accountKey(user()));

  const reload = useCallback(async () => {
    if (token() === '') return;
    setLoadingCount((count) => count + 1);
    clearToast();
    try {
      const owner = accountKey(user());
      const result = await fetchAllLists();
      if (result.ok) {
        // Lists fetched for an account that has since signed out are not shown to the next one.
        if (owner === accountKey(user())) {
          listsOwner.current = owner;
          setLists(result.value);
        }
      }
      // A rejected sign-in has already returned to the sign-in screen; no toast for it.
      else if (isSignedIn()) fail(result.error);
    } finally {
      setLoadingCount((count) => count - 1);
      setFirstLoadDone(true);
    }
  }, [isSignedIn, fail, clearToast]);

  // Notices alone, between data reloads; a failure here says nothing, the next reload will.
  const refreshNotices = useCallback(async () => {
    if (token() === '') return;
    const owner = accountKey(user());
    const result = await fetchNotices();
    if (result.ok && owner === accountKey(user())) setLists((current) => ({ ...current, notices: result.value }));
  }, []);

  /** Called as someone signs in: a different account than the lists belong to starts from nothing. */
  const takeOwnership = useCallback(() => {
    const owner = accountKey(user());
    if (owner === '' || owner !== listsOwner.current) {
      listsOwner.current = owner;
      setLists(EMPTY_LISTS);
      setFirstLoadDone(false);
    }
  }, []);

  useEffect(() => {
    // Loading the lists is this effect's work; the count and the toast move as it starts.
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the reload is the effect, not derived state
    if (signedIn) void reload();
  }, [signedIn, reload]);

  return { lists, loading: loadingCount > 0, firstLoadDone, reload, refreshNotices, takeOwnership };
}
