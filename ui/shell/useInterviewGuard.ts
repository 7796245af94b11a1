import { useCallback, useEffect, useRef, useState } from 'react';
import { Events, raise, subscribe } from '../../core/events/bus';
import { confirmBox, destroyWindow, onCloseRequested } from '../../core/host/bridge';
import { runCloseTasks } from '../../core/page/closeTasks';
import { setFullWindowMode } from '../../core/page/fullWindowMode';
import { finishInterview } from '../interview/run/interviewService';

const failureText = (failure: unknown): string => (failure instanceof Error ? failure.message : String(failure));

/**
 * The page switch and the interview guard: while a mock interview runs, leaving the page, signing
 * out or closing the window first asks, then ends the run with the service.
 */
export function useInterviewGuard(reload: () => Promise<void>, fail: (text: string) => void) {
  const [currentPage, setCurrentPage] = useState('home');
  const [pendingPage, setPendingPage] = useState<string | null>(null);
  const [leaving, setLeaving] = useState(false);
  // Mirrors read by asynchronous flows (close requests, guards) that must see the latest value.
  const activeInterview = useRef('');
  const pageNow = useRef(currentPage);
  const closing = useRef(false);

  const showPage = useCallback((key: string) => {
    pageNow.current = key;
    setCurrentPage(key);
  }, []);

  useEffect(
    () =>
      subscribe(Events.interviewActive, (payload) => {
        const id = payload?.id;
        activeInterview.current = id === undefined || id === null ? '' : String(id);
      }),
    [],
  );

  const go = useCallback(
    (key: string) => {
      if (key === pageNow.current) return;
      if (activeInterview.current !== '') {
        setPendingPage(key);
        return;
      }
      showPage(key);
    },
    [showPage],
  );

  /** Ends the running interview with the service; true when none is left running. */
  const endActiveInterview = useCallback(async (): Promise<boolean> => {
    const id = activeInterview.current;
    if (id === '') return true;
    const result = await finishInterview(id);
    if (!result.ok) {
      fail(`结束面试失败：${result.error}`);
      return false;
    }
    activeInterview.current = '';
    raise(Events.interviewForceEnded);
    await reload();
    return true;
  }, [reload, fail]);

  const leave = async () => {
    const target = pendingPage;
    if (target === null) return;
    setLeaving(true);
    try {
      raise(Events.interviewPreserveFullscreen);
      setFullWindowMode(false);
      if (await endActiveInterview()) {
        setPendingPage(null);
        showPage(target);
      }
    } catch (failure) {
      fail(`切换页面失败：${failureText(failure)}`);
    } finally {
      setLeaving(false);
    }
  };

  /** Asks before a sign-out ends a running interview; true when the sign-out may go on. */
  const endForSignOut = async (): Promise<boolean> => {
    if (activeInterview.current === '') return true;
    if (!(await confirmBox('退出登录将结束当前模拟面试，是否继续？'))) return false;
    return endActiveInterview();
  };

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

  return {
    currentPage,
    go,
    pendingPage,
    leaving,
    leave,
    stay: () => setPendingPage(null),
    endForSignOut,
  };
}
