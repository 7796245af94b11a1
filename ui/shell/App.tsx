import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { post } from '../../core/api/client';
import { clear as clearSignIn } from '../../core/auth/session';
import { DialogNoticeContext, LoadingView, useAnyDialogOpen } from '../../core/display';
import { Events, subscribe } from '../../core/events/bus';
import { useFullWindowMode } from '../../core/page/fullWindowMode';
import type { PageContext } from '../../core/page/pageContext';
import { readPreference, StoreKeys } from '../../core/store/stores';
import { GlobalSearch } from './GlobalSearch';
import { LeaveDialog } from './LeaveDialog';
import { NarrowSearch } from './NarrowSearch';
import { pageTitle } from './navigation';
import { NoticeCentre } from './notices/NoticeCentre';
import { unreadCount } from './notices/noticeRules';
import { useNoticeRefresh } from './notices/useNoticeRefresh';
import { PageErrorGuard } from './PageErrorGuard';
import { focusPageHeading } from './pageFocus';
import { PageView } from './PageView';
import { showsUnreadDot } from './searchRules';
import { Sidebar } from './Sidebar';
import { SignIn } from './SignIn';
import { SkipLink } from './SkipLink';
import { Toast } from './Toast';
import type { ToastMessage } from './toast';
import { TopBar } from './TopBar';
import { useDataLists } from './useDataLists';
import { useInterviewGuard } from './useInterviewGuard';
import { useMediaQuery } from './useMediaQuery';
import { useSession } from './useSession';
import './shell.css';

/** The root of the interface: the sign-in screen or the workspace. */
export function App() {
  const [sidebarCollapsed, setSidebarCollapsed] = useState(false);
  const [toast, setToast] = useState<ToastMessage | null>(null);
  const [noticeOpen, setNoticeOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [notificationsOn, setNotificationsOn] = useState(() => readPreference(StoreKeys.notifications));
  // The interview page's full-window mode hides the sidebar and the top bar; the page owns it.
  const fullWindow = useFullWindowMode();

  const fail = useCallback((text: string) => setToast({ text, tone: 'failure' }), []);
  const notify = useCallback((text: string) => setToast({ text, tone: 'success' }), []);
  const closeToast = useCallback(() => setToast(null), []);

  const { signedIn, setSignedIn, isSignedIn } = useSession(closeToast);
  const { lists, loading, firstLoadDone, reload, refreshNotices, takeOwnership } = useDataLists(signedIn, {
    isSignedIn,
    fail,
    clearToast: closeToast,
  });
  const guard = useInterviewGuard(reload, fail);
  const { currentPage, go } = guard;
  useNoticeRefresh(signedIn, noticeOpen, refreshNotices);

  const narrow = useMediaQuery('(max-width: 760px)');
  const searchHidden = useMediaQuery('(max-width: 1050px)');

  // Each page opens at its top, not at the scroll position the previous page was left at.
  const pageArea = useRef<HTMLElement>(null);
  useLayoutEffect(() => {
    if (pageArea.current) pageArea.current.scrollTop = 0;
  }, [currentPage]);

  const signOut = async () => {
    if (!(await guard.endForSignOut())) return;
    // Ends the token on the service too, so a copy of it stops working; signing out never waits on it.
    void post('logout/', {});
    clearSignIn();
    setSignedIn(false);
  };

  useEffect(() => subscribe(Events.preferences, () => setNotificationsOn(readPreference(StoreKeys.notifications))), []);

  // After a page change keyboard focus moves to the new page's heading instead of the body.
  const shownPage = useRef<string | null>(null);
  useEffect(() => {
    if (!signedIn) {
      shownPage.current = null;
      return;
    }
    const previous = shownPage.current;
    shownPage.current = currentPage;
    if (previous === null || previous === currentPage) return;
    return focusPageHeading();
  }, [currentPage, signedIn]);

  const context = useMemo<PageContext>(
    () => ({
      jobs: lists.jobs,
      resumes: lists.resumes,
      questions: lists.questions,
      interviews: lists.interviews,
      analyses: lists.analyses,
      reload,
      fail,
      notify,
      go,
    }),
    [lists, reload, fail, notify, go],
  );

  const signedInAgain = () => {
    takeOwnership();
    setSignedIn(true);
  };

  const dialogOpen = useAnyDialogOpen();
  if (!signedIn) return <SignIn onSignedIn={signedInAgain} />;

  const collapsed = sidebarCollapsed || narrow;
  const searchField = <GlobalSearch text={search} onText={setSearch} lists={lists} onGo={go} />;
  // One toast: below the top bar, or inside the open dialog, since the layer hides everything else.
  const toastView = toast && <Toast message={toast} onReload={() => void reload()} onClose={closeToast} />;
  return (
    <DialogNoticeContext.Provider value={toastView}>
      <div className={fullWindow ? 'shell shell-full-window' : 'shell'}>
        <SkipLink target="page-area" />
        {!fullWindow && (
          <Sidebar collapsed={collapsed} currentPage={currentPage} onGo={go} onSignOut={() => void signOut()} />
        )}
        <div className="workspace">
          {!fullWindow && (
            <TopBar
              title={pageTitle(currentPage)}
              search={searchHidden ? <NarrowSearch>{searchField}</NarrowSearch> : searchField}
              unreadDot={showsUnreadDot(notificationsOn, lists.notices)}
              unread={unreadCount(lists.notices)}
              sidebarCollapsed={collapsed}
              onToggleSidebar={() => setSidebarCollapsed((value) => !value)}
              onOpenNotices={() => setNoticeOpen(true)}
            />
          )}
          {!dialogOpen && toastView}
          <main className="page-area" id="page-area" tabIndex={-1} ref={pageArea}>
            {loading && !firstLoadDone && lists.jobs.length === 0 ? (
              <LoadingView />
            ) : (
              <PageErrorGuard key={currentPage} onBackToJobs={() => go('jobs')} onJobsPage={currentPage === 'jobs'}>
                <PageView pageKey={currentPage} context={context} />
              </PageErrorGuard>
            )}
          </main>
        </div>
        {noticeOpen && <NoticeCentre notices={lists.notices} onClose={() => setNoticeOpen(false)} reload={reload} />}
        {guard.pendingPage !== null && (
          <LeaveDialog leaving={guard.leaving} onStay={guard.stay} onLeave={() => void guard.leave()} />
        )}
      </div>
    </DialogNoticeContext.Provider>
  );
}
