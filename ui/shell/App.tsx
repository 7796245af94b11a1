import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { post } from '../../core/api/client';
import { authenticated, clear as clearSignIn, token, user } from '../../core/auth/session';
import { DialogNoticeContext, LoadingView, useAnyDialogOpen } from '../../core/display';
import { Events, raise, subscribe } from '../../core/events/bus';
import { confirmBox, destroyWindow, onCloseRequested } from '../../core/host/bridge';
import { runCloseTasks } from '../../core/page/closeTasks';
import { readPreference, StoreKeys } from '../../core/store/stores';
import { setFullWindowMode, useFullWindowMode } from '../../core/page/fullWindowMode';
import { accountKey, fetchAllLists } from './dataReload';
import { GlobalSearch } from './GlobalSearch';
import { NarrowSearch } from './NarrowSearch';
import { SkipLink } from './SkipLink';
import { LeaveDialog } from './LeaveDialog';
import { pageTitle } from './navigation';
import { NoticeCentre } from './notices/NoticeCentre';
import { fetchNotices } from './notices/noticesService';
import { useNoticeRefresh } from './notices/useNoticeRefresh';
import { unreadCount } from './notices/noticeRules';
import { focusPageHeading } from './pageFocus';
import type { PageContext } from '../../core/page/pageContext';
import { PageErrorGuard } from './PageErrorGuard';
import { PageView } from './PageView';
import { EMPTY_LISTS, type DataLists } from '../../core/records/records';
import { showsUnreadDot } from './searchRules';
import { Sidebar } from './Sidebar';
import { SignIn } from './SignIn';
import { Toast } from './Toast';
import type { ToastMessage } from './toast';
import { TopBar } from './TopBar';
import { useMediaQuery } from './useMediaQuery';
import './shell.css';

const failureText = (failure: unknown): string => (failure instanceof Error ? failure.message : String(failure));

/** The root of the interface: the sign-in screen or the workspace, and the interview guard. */
export function App() {
  const [signedIn, setSignedIn] = useState(() => authenticated());
  const [currentPage, setCurrentPage] = useState('home');
  const [sidebarCollapsed, setSidebarCollapsed] = useState(false);
  const [lists, setLists] = useState<DataLists>(EMPTY_LISTS);
  const [loadingCount, setLoadingCount] = useState(0);
  const [toast, setToast] = useState<ToastMessage | null>(null);
  // The loading view stands in for the page only before the first load: drawn on every reload it
  // would take the page down, with whatever the user had typed into it.
  const [firstLoadDone, setFirstLoadDone] = useState(false);
  const [noticeOpen, setNoticeOpen] = useState(false);
  const [search, setSearch] = useState('');
  const [pendingPage, setPendingPage] = useState<string | null>(null);
  const [leaving, setLeaving] = useState(false);
  const [notificationsOn, setNotificationsOn] = useState(() => readPreference(StoreKeys.notifications));
  // The interview page's full-window mode hides the sidebar and the top bar; the page owns it.
  const fullWindow = useFullWindowMode();

  // Mirrors read by asynchronous flows (close requests, guards) that must see the latest value.
  const activeInterview = useRef('');
  const currentPageRef = useRef(currentPage);
  const signedInRef = useRef(signedIn);
  // The account the lists belong to: another account signing in starts from empty lists.
  const listsOwner = useRef(accountKey(user()));
  const closing = useRef(false);
  currentPageRef.current = currentPage;
  signedInRef.current = signedIn;

  const narrow = useMediaQuery('(max-width: 760px)');
  const searchHidden = useMediaQuery('(max-width: 1050px)');

  const reload = useCallback(async () => {
    if (token() === '') return;
    setLoadingCount((count) => count + 1);
    setToast(null);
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
      else if (signedInRef.current) setToast({ text: result.error, tone: 'failure' });
    } finally {
      setLoadingCount((count) => count - 1);
      setFirstLoadDone(true);
    }
  }, []);

  // Notices alone, between data reloads; a failure here says nothing, the next reload will.
  const refreshNotices = useCallback(async () => {
    if (token() === '') return;
    const owner = accountKey(user());
    const result = await fetchNotices();
    if (result.ok && owner === accountKey(user())) setLists((current) => ({ ...current, notices: result.value }));
  }, []);
  useNoticeRefresh(signedIn, noticeOpen, refreshNotices);

  // Each page opens at its top, not at the scroll position the previous page was left at.
  const pageArea = useRef<HTMLElement>(null);
  useLayoutEffect(() => {
    if (pageArea.current) pageArea.current.scrollTop = 0;
  }, [currentPage]);

  const fail = useCallback((text: string) => setToast({ text, tone: 'failure' }), []);
  const notify = useCallback((text: string) => setToast({ text, tone: 'success' }), []);
  const closeToast = useCallback(() => setToast(null), []);

  const go = useCallback((key: string) => {
    if (key === currentPageRef.current) return;
    if (activeInterview.current !== '') {
      setPendingPage(key);
      return;
    }
    setCurrentPage(key);
  }, []);

  /** Ends the running interview with the service; true when none is left running. */
  const endActiveInterview = useCallback(async (): Promise<boolean> => {
    const id = activeInterview.current;
    if (id === '') return true;
    const result = await post(`interviews/${encodeURIComponent(id)}/finish/`, {});
    if (!result.ok) {
      setToast({ text: `结束面试失败：${result.error}`, tone: 'failure' });
      return false;
    }
    activeInterview.current = '';
    raise(Events.interviewForceEnded);
    await reload();
    return true;
  }, [reload]);

  const leaveForPendingPage = async () => {
    const target = pendingPage;
    if (target === null) return;
    setLeaving(true);
    try {
      raise(Events.interviewPreserveFullscreen);
      setFullWindowMode(false);
      if (await endActiveInterview()) {
        setPendingPage(null);
        setCurrentPage(target);
      }
    } catch (failure) {
      setToast({ text: `切换页面失败：${failureText(failure)}`, tone: 'failure' });
    } finally {
      setLeaving(false);
    }
  };

  const signOut = async () => {
    if (activeInterview.current !== '') {
      if (!(await confirmBox('退出登录将结束当前模拟面试，是否继续？'))) return;
      if (!(await endActiveInterview())) return;
    }
    // Ends the token on the service too, so a copy of it stops working; signing out never waits on it.
    void post('logout/', {});
    clearSignIn();
    setSignedIn(false);
  };

  useEffect(() => {
    const unsubscribers = [
      subscribe(Events.authExpired, () => {
        setSignedIn(false);
        setToast(null);
      }),
      subscribe(Events.preferences, () => setNotificationsOn(readPreference(StoreKeys.notifications))),
      subscribe(Events.interviewActive, (payload) => {
        const id = payload?.id;
        activeInterview.current = id === undefined || id === null ? '' : String(id);
      }),
    ];
    return () => unsubscribers.forEach((unsubscribe) => unsubscribe());
  }, []);

  // Inside the host every close request comes here, on the sign-in screen as well.
  useEffect(
    () =>
      onCloseRequested(() => {
        if (closing.current) return;
        closing.current = true;
        void (async () => {
          try {
            if (activeInterview.current !== '') {
              if (!(await confirmBox('关闭应用将结束当前模拟面试并生成复盘，是否继续？'))) return;
              if (!(await endActiveInterview())) return;
            }
            await runCloseTasks();
            await destroyWindow();
          } finally {
            closing.current = false;
          }
        })();
      }),
    [endActiveInterview],
  );

  useEffect(() => {
    if (signedIn) void reload();
  }, [signedIn, reload]);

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
    const owner = accountKey(user());
    if (owner === '' || owner !== listsOwner.current) {
      listsOwner.current = owner;
      setLists(EMPTY_LISTS);
      setFirstLoadDone(false);
    }
    setSignedIn(true);
  };

  const dialogOpen = useAnyDialogOpen();
  if (!signedIn) return <SignIn onSignedIn={signedInAgain} />;

  const collapsed = sidebarCollapsed || narrow;
  const loading = loadingCount > 0;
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
        {pendingPage !== null && (
          <LeaveDialog
            leaving={leaving}
            onStay={() => setPendingPage(null)}
            onLeave={() => void leaveForPendingPage()}
          />
        )}
      </div>
    </DialogNoticeContext.Provider>
  );
}
