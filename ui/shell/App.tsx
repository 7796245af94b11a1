import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { post } from '../../core/api/client';
import { authenticated, clear as clearSignIn, token, user } from '../../core/auth/session';
import { LoadingView } from '../../core/display';
import { Events, raise, subscribe } from '../../core/events/bus';
import { confirmBox, destroyWindow, onCloseRequested } from '../../core/host/bridge';
import { runCloseTasks } from './closeTasks';
import { readPreference, StoreKeys } from '../../core/store/stores';
import { setFullWindowMode, useFullWindowMode } from '../interview/run/fullWindowMode';
import { accountKey, fetchAllLists } from './dataReload';
import { GlobalSearch } from './GlobalSearch';
import { LeaveDialog } from './LeaveDialog';
import { pageTitle } from './navigation';
import { NoticeCentre } from './notices/NoticeCentre';
import type { PageContext } from './pageContext';
import { PageErrorGuard } from './PageErrorGuard';
import { PageView } from './PageView';
import { EMPTY_LISTS, type DataLists } from './records';
import { showsUnreadDot } from './searchRules';
import { Sidebar } from './Sidebar';
import { SignIn } from './SignIn';
import { Toast } from './Toast';
import { TopBar } from './TopBar';
import { useMediaQuery } from './useMediaQuery';
import './shell.css';

const TOAST_MS = 3000;

const failureText = (failure: unknown): string =>
  failure instanceof Error ? failure.message : String(failure);

/** The root of the interface: the sign-in screen or the workspace, and the interview guard. */
export function App() {
  const [signedIn, setSignedIn] = useState(() => authenticated());
  const [currentPage, setCurrentPage] = useState('home');
  const [sidebarCollapsed, setSidebarCollapsed] = useState(false);
  const [lists, setLists] = useState<DataLists>(EMPTY_LISTS);
  const [loadingCount, setLoadingCount] = useState(0);
  const [toast, setToast] = useState('');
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
    setToast('');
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
      else if (signedInRef.current) setToast(result.error);
    } finally {
      setLoadingCount((count) => count - 1);
    }
  }, []);

  const fail = useCallback((text: string) => setToast(text), []);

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
      setToast(`结束面试失败：${result.error}`);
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
      setToast(`切换页面失败：${failureText(failure)}`);
    } finally {
      setLeaving(false);
    }
  };

  const signOut = async () => {
    if (activeInterview.current !== '') {
      if (!(await confirmBox('退出登录将结束当前模拟面试，是否继续？'))) return;
      if (!(await endActiveInterview())) return;
    }
    clearSignIn();
    setSignedIn(false);
  };

  useEffect(() => {
    const unsubscribers = [
      subscribe(Events.authExpired, () => {
        setSignedIn(false);
        setToast('');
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
  useEffect(() => onCloseRequested(() => {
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
  }), [endActiveInterview]);

  useEffect(() => {
    if (signedIn) void reload();
  }, [signedIn, reload]);

  useEffect(() => {
    if (toast === '') return;
    const timer = window.setTimeout(() => setToast(''), TOAST_MS);
    return () => window.clearTimeout(timer);
  }, [toast]);

  const context = useMemo<PageContext>(() => ({
    jobs: lists.jobs,
    resumes: lists.resumes,
    questions: lists.questions,
    interviews: lists.interviews,
    analyses: lists.analyses,
    reload,
    fail,
    go,
  }), [lists, reload, fail, go]);

  const signedInAgain = () => {
    const owner = accountKey(user());
    if (owner === '' || owner !== listsOwner.current) {
      listsOwner.current = owner;
      setLists(EMPTY_LISTS);
    }
    setSignedIn(true);
  };

  if (!signedIn) return <SignIn onSignedIn={signedInAgain} />;

  const collapsed = sidebarCollapsed || narrow;
  const loading = loadingCount > 0;
  return (
    <div className={fullWindow ? 'shell shell-full-window' : 'shell'}>
      {!fullWindow && (
        <Sidebar collapsed={collapsed} currentPage={currentPage} onGo={go} onSignOut={() => void signOut()} />
      )}
      <div className="workspace">
        {!fullWindow && (
          <TopBar
            title={pageTitle(currentPage)}
            search={searchHidden ? null : <GlobalSearch text={search} onText={setSearch} lists={lists} onGo={go} />}
            unreadDot={showsUnreadDot(notificationsOn, lists.notices)}
            onToggleSidebar={() => setSidebarCollapsed((value) => !value)}
            onOpenNotices={() => setNoticeOpen(true)}
          />
        )}
        {toast !== '' && <Toast text={toast} onReload={() => void reload()} onClose={() => setToast('')} />}
        <main className="page-area">
          {loading && lists.jobs.length === 0 ? (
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
        <LeaveDialog leaving={leaving} onStay={() => setPendingPage(null)} onLeave={() => void leaveForPendingPage()} />
      )}
    </div>
  );
}
