import { useCallback, useEffect, useRef, useState } from 'react';
import { useInFlight } from '../../../core/actions/useInFlight';
import { Events, raise } from '../../../core/events/bus';
import { confirmBox, setFullscreen } from '../../../core/host/bridge';
import { readSelectedJob } from '../../../core/jobs/selectedJob';
import type { PageContext } from '../../../core/page/pageContext';
import { setFullWindowMode } from '../../../core/page/fullWindowMode';
import { persistentStore, StoreKeys } from '../../../core/store/stores';
import { startRecording, type Recording } from '../audio/recorder';
import { playSpeech } from '../audio/speechPlayback';
import { wavBase64 } from '../audio/wavEncoder';
import { runDeviceCheck } from '../device/deviceCheck';
import { failureMessage } from '../device/deviceRules';
import { stopStream } from '../device/mediaCapture';
import type { InterviewMode, ReplyAnswer } from './interview';
import { initialRunState, runReducer, type InterviewRunState, type RunAction } from './interviewRun';
import {
  createInterview,
  deleteInterview,
  finishInterview,
  replyTurn,
  transcribeAnswer,
  transcriptionAvailable,
} from './interviewService';
import { startBlocker, startQuestion } from './interviewRules';
import { leftoverRun, readStoredRun, storedRunText, type LeftoverRun } from './leftoverRun';

const EMPTY_RECORDING = '录音内容为空，请按住按钮说话后再松开';

const forgetStoredRun = () => persistentStore.remove(StoreKeys.interviewRun);

// Each second of a run is kept on the computer, so a run the window loses can be taken up again.
const keepRun = (state: InterviewRunState, id: string) =>
  persistentStore.write(StoreKeys.interviewRun, storedRunText({ id, mode: state.runMode, elapsed: state.elapsed }));

/**
 * The reducer's state with a mirror that asynchronous flows read: a second press must see the
 * busy flag the first one set, before React has drawn it.
 */
function useRunReducer(chosenJob: () => string) {
  const [state, setState] = useState(() => initialRunState(chosenJob()));
  const latest = useRef(state);
  const dispatch = useCallback((action: RunAction) => {
    latest.current = runReducer(latest.current, action);
    setState(latest.current);
  }, []);
  const current = useCallback(() => latest.current, []);
  return { state, dispatch, current };
}

/**
 * The mock interview's one owner of a run: setup, device check, the room and the end, and the
 * transcript the client holds of it.
 */
export function useInterviewRun({ jobs, interviews, reload, fail, go }: PageContext) {
  const { state, dispatch, current } = useRunReducer(() => readSelectedJob(jobs));
  const leftoverGuard = useInFlight<'resume' | 'finish'>();
  // Deleting does not set busy (the run goes on if it fails), so it has a guard of its own.
  const removal = useInFlight();
  const recorder = useRef<Recording | null>(null);
  // The interviewer's turn in flight, so leaving or ending can stop it and wait for it to let go.
  const turn = useRef<{ controller: AbortController; settled: Promise<void> } | null>(null);
  const opening = useRef(false);
  const mounted = useRef(true);

  const showCamera = useCallback(
    (stream: MediaStream | null) => {
      if (current().cameraStream !== stream) stopStream(current().cameraStream);
      dispatch({ type: 'camera', stream });
    },
    [current, dispatch],
  );
  const applyMode = useCallback(
    (mode: InterviewMode, chosen = false) => {
      showCamera(null);
      dispatch({ type: 'modeApplied', mode, chosen });
    },
    [showCamera, dispatch],
  );

  // A job list that arrives after the page opened still gives a starting job, picked once: a
  // later reload does not move it.
  const firstJob = state.chosenJob === '' && jobs.length > 0 ? readSelectedJob(jobs) : '';
  useEffect(() => {
    if (firstJob !== '' && current().chosenJob === '') dispatch({ type: 'jobChosen', job: firstJob });
  }, [firstJob, current, dispatch]);

  // The counter lives exactly as long as the active interview.
  const runningId = state.active === null ? '' : String(state.active.id);
  useEffect(() => {
    if (runningId === '') return;
    const timer = window.setInterval(() => {
      dispatch({ type: 'tick' });
      if (current().runId === runningId) keepRun(current(), runningId);
    }, 1000);
    return () => window.clearInterval(timer);
  }, [runningId, current, dispatch]);

  // Without transcription every voice answer would fail: the page opens in text, unless the user
  // has already chosen.
  useEffect(() => {
    let live = true;
    void transcriptionAvailable().then((available) => {
      if (!live) return;
      dispatch({ type: 'transcriptionKnown', available });
      if (available === false && !current().modeChosen) applyMode('text');
    });
    return () => {
      live = false;
    };
  }, [current, dispatch, applyMode]);

  // Taken down (page switch, sign-out, window close): nothing of the capture stays open, and the
  // shell gets its sidebar back. Speech already playing plays to its end.
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      recorder.current?.stop();
      recorder.current = null;
      turn.current?.controller.abort();
      stopStream(current().cameraStream);
      setFullWindowMode(false);
    };
  }, [current]);

  const setBusy = (on: boolean) => dispatch({ type: 'busy', on });
  const releaseBusy = () => {
    if (mounted.current) setBusy(false);
  };

  /** Shows the service's transcript and, outside text mode, waits for the speech to end. */
  const applyReply = async (reply: ReplyAnswer, runMode: InterviewMode) => {
    if (reply.transcript !== null) dispatch({ type: 'transcriptShown', transcript: reply.transcript });
    if (runMode !== 'text' && mounted.current) await playSpeech(reply.audioBase64, reply.audioMime);
  };

  /**
   * One interviewer turn, its text shown as it is written. Leaving the page or ending the run
   * aborts it, and an aborted turn shows nothing.
   */
  const takeTurn = async (id: string, answer: string, elapsed: number, runMode: InterviewMode) => {
    const controller = new AbortController();
    let settle = () => {};
    turn.current = { controller, settled: new Promise<void>((resolve) => (settle = resolve)) };
    dispatch({ type: 'turnAsked' });
    try {
      const reply = await replyTurn(
        id,
        answer,
        elapsed,
        (piece) => dispatch({ type: 'turnPiece', piece }),
        controller.signal,
      );
      if (controller.signal.aborted) {
        dispatch({ type: 'turnAbandoned' });
        return;
      }
      if (reply.ok) {
        await applyReply(reply.value, runMode);
        return;
      }
      dispatch({ type: 'turnAbandoned' });
      fail(reply.error);
    } finally {
      turn.current = null;
      settle();
    }
  };

  /** Asks for the interviewer's first question of a run. */
  const askOpening = (id: string, elapsed: number, runMode: InterviewMode) => takeTurn(id, '', elapsed, runMode);

  const start = async () => {
    const { busy, chosenJob, mode, checkPassed } = current();
    if (busy) return;
    const blocker = startBlocker(chosenJob, mode, mode === 'text' || checkPassed);
    if (blocker) {
      fail(blocker);
      return;
    }
    if (!(await confirmBox(startQuestion(mode)))) return;
    setBusy(true);
    try {
      const created = await createInterview(chosenJob, mode);
      if (!created.ok) {
        fail(created.error);
        return;
      }
      const id = String(created.value.id);
      dispatch({ type: 'runStarted', run: created.value, id, mode, transcript: [], elapsed: 0 });
      keepRun(current(), id);
      raise(Events.interviewActive, { id });
      await askOpening(id, 0, mode);
    } finally {
      releaseBusy();
    }
  };

  /** The answer turn without the busy flag: callers hold it. */
  const sendAnswer = async (text: string) => {
    const { runId: id, mode } = current();
    if (id === '' || text.trim() === '') return;
    dispatch({ type: 'answerSent', text });
    await takeTurn(id, text, current().elapsed, mode);
  };

  const answerTurn = async (text: string) => {
    if (current().busy || current().runId === '' || text.trim() === '') return;
    setBusy(true);
    try {
      await sendAnswer(text);
    } finally {
      releaseBusy();
    }
  };

  const endOfRun = () => {
    setFullWindowMode(false);
    stopStream(current().cameraStream);
    raise(Events.interviewActive, { id: '' });
    forgetStoredRun();
    dispatch({ type: 'runEnded' });
  };

  const finish = async () => {
    // Ending while the interviewer is still writing drops that turn.
    const writing = turn.current;
    if (writing) {
      writing.controller.abort();
      await writing.settled;
      // The busy flag is given back by the turn's caller right after; one task later it is.
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    const { runId: id, busy, transcript, elapsed } = current();
    if (id === '' || busy) return;
    setBusy(true);
    try {
      const result = await finishInterview(id, { transcript, durationSeconds: elapsed });
      if (!result.ok) {
        fail(result.error);
        return;
      }
      endOfRun();
      await reload();
      go('records');
    } finally {
      releaseBusy();
    }
  };

  const remove = () =>
    removal.run('run', async () => {
      const id = current().runId;
      if (id === '' || current().busy) return;
      const result = await deleteInterview(id);
      if (!result.ok) {
        fail(result.error);
        return;
      }
      endOfRun();
      await reload();
    });

  const chooseMode = (next: InterviewMode) => {
    // Voice and video answer by voice: not offered while the service cannot transcribe.
    if (next !== 'text' && current().transcription === false) return;
    applyMode(next, true);
  };

  /** Takes up a run the window lost: its transcript from the service, its counter from the computer. */
  const resumeLeftover = (run: LeftoverRun) =>
    leftoverGuard.run('resume', async () => {
      if (current().busy || current().runId !== '') return;
      setBusy(true);
      try {
        applyMode(run.mode);
        if (jobs.some((job) => String(job.id) === run.job)) dispatch({ type: 'jobChosen', job: run.job });
        dispatch({
          type: 'runStarted',
          run: run.record,
          id: run.id,
          mode: run.mode,
          transcript: run.transcript,
          elapsed: run.elapsed,
        });
        keepRun(current(), run.id);
        raise(Events.interviewActive, { id: run.id });
        // Lost before the interviewer's first question: ask for it now.
        if (run.transcript.length === 0) await askOpening(run.id, run.elapsed, run.mode);
      } finally {
        releaseBusy();
      }
    });

  /** Ends a lost run with what the service holds of it, and shows its review. */
  const finishLeftover = (run: LeftoverRun) =>
    leftoverGuard.run('finish', async () => {
      if (current().busy) return;
      const result = await finishInterview(run.id, { durationSeconds: run.elapsed });
      if (!result.ok) {
        fail(result.error);
        return;
      }
      forgetStoredRun();
      await reload();
      go('records');
    });

  const deviceCheck = async () => {
    const { mode, busy } = current();
    if (mode === 'text') {
      dispatch({ type: 'checkPassed', stream: current().cameraStream });
      return;
    }
    if (busy) return;
    stopStream(current().cameraStream);
    dispatch({ type: 'checkStarted' });
    try {
      const stream = await runDeviceCheck(mode);
      if (!mounted.current) {
        stopStream(stream);
        return;
      }
      showCamera(stream);
      dispatch({ type: 'checkPassed', stream });
    } catch (failure) {
      const message = failureMessage(failure, mode);
      if (!mounted.current) return;
      dispatch({ type: 'checkFailed', permissionText: message });
      fail(`设备检测失败：${message}`);
    } finally {
      releaseBusy();
    }
  };

  const toggleFullscreen = async () => {
    const next = !current().windowFull;
    const result = await setFullscreen(next);
    if (!result.ok) {
      fail(`全屏切换失败：${result.error}`);
      return;
    }
    if (!mounted.current) return;
    setFullWindowMode(next);
    dispatch({ type: 'windowFull', on: next });
  };

  const pressTalk = async () => {
    if (current().runId === '' || current().busy || recorder.current || opening.current) return;
    opening.current = true;
    try {
      const started = await startRecording();
      if (!mounted.current || current().runId === '') {
        started.stop();
        return;
      }
      recorder.current = started;
      dispatch({ type: 'recording', on: true });
    } catch (failure) {
      const message = failureMessage(failure);
      dispatch({ type: 'permissionText', text: message });
      fail(`无法使用麦克风：${message}`);
    } finally {
      opening.current = false;
    }
  };

  const releaseTalk = async () => {
    const talking = recorder.current;
    if (!talking) return;
    recorder.current = null;
    dispatch({ type: 'recording', on: false });
    const capture = talking.stop();
    if (capture.blocks.length === 0) {
      fail(EMPTY_RECORDING);
      return;
    }
    const { subtitles: confirmFirst, runId: id } = current();
    setBusy(true);
    try {
      const text = await transcribeAnswer(id, wavBase64(capture.blocks, capture.rate));
      if (!text.ok) {
        fail(text.error);
        return;
      }
      if (confirmFirst) dispatch({ type: 'pending', text: text.value });
      else await sendAnswer(text.value.trim());
    } finally {
      releaseBusy();
    }
  };

  const chooseJob = useCallback((job: string) => dispatch({ type: 'jobChosen', job }), [dispatch]);

  const leftover =
    state.active === null
      ? leftoverRun(interviews, readStoredRun(persistentStore.read(StoreKeys.interviewRun)), '', state.transcription)
      : null;

  return {
    state,
    leftover,
    leftoverRunning: leftoverGuard.running,
    chooseJob,
    chooseMode,
    deviceCheck,
    start,
    closePermission: () => dispatch({ type: 'permissionText', text: '' }),
    resumeLeftover,
    finishLeftover,
    toggleFullscreen,
    toggleSubtitles: () => dispatch({ type: 'subtitlesToggled' }),
    askEnd: () => dispatch({ type: 'endAsked' }),
    continueRun: () => dispatch({ type: 'endCancelled' }),
    answerTurn,
    pressTalk,
    releaseTalk,
    discardPending: () => dispatch({ type: 'pending', text: '' }),
    finish,
    remove,
  };
}
