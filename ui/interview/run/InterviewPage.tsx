import { useCallback, useEffect, useRef, useState } from 'react';
import { useInFlight } from '../../../core/actions/useInFlight';
import { Events, raise } from '../../../core/events/bus';
import { confirmBox, setFullscreen } from '../../../core/host/bridge';
import { persistentStore, StoreKeys } from '../../../core/store/stores';
import { readSelectedJob } from '../../../core/jobs/selectedJob';
import type { PageContext } from '../../../core/page/pageContext';
import { startRecording, type Recording } from '../audio/recorder';
import { playSpeech } from '../audio/speechPlayback';
import { wavBase64 } from '../audio/wavEncoder';
import { runDeviceCheck } from '../device/deviceCheck';
import { failureMessage } from '../device/deviceRules';
import { stopStream } from '../device/mediaCapture';
import { setFullWindowMode } from '../../../core/page/fullWindowMode';
import {
  DEFAULT_MODE,
  type CreatedInterview,
  type InterviewMode,
  type ReplyAnswer,
  type TranscriptEntry,
} from './interview';
import {
  createInterview,
  deleteInterview,
  finishInterview,
  finishKeptInterview,
  replyTurn,
  transcribeAnswer,
  transcriptionAvailable,
} from './interviewService';
import { InterviewRoom } from './InterviewRoom';
import { EndDialog } from './EndDialog';
import { startBlocker, startQuestion, subtitlesFor } from './interviewRules';
import { leftoverRun, readStoredRun, storedRunText, type LeftoverRun } from './leftoverRun';
import { LeftoverOffer } from './LeftoverOffer';
import { SetupView } from './SetupView';
import './interview.css';

const EMPTY_RECORDING = '录音内容为空，请按住按钮说话后再松开';

const forgetStoredRun = () => persistentStore.remove(StoreKeys.interviewRun);

/**
 * The mock interview: setup, the room and the end of a run. One busy flag serialises the device
 * check, the start, every turn and every transcription; refs mirror what asynchronous flows read.
 */
export function InterviewPage({ jobs, interviews, reload, fail, go }: PageContext) {
  const [chosenJob, setChosenJob] = useState(() => readSelectedJob(jobs));
  const [mode, setMode] = useState<InterviewMode>(DEFAULT_MODE);
  const [checkPassed, setCheckPassed] = useState(false);
  const [subtitles, setSubtitles] = useState(() => subtitlesFor(DEFAULT_MODE));
  const [active, setActive] = useState<CreatedInterview | null>(null);
  const [transcript, setTranscript] = useState<TranscriptEntry[]>([]);
  const [pending, setPending] = useState('');
  const [elapsed, setElapsed] = useState(0);
  const [busy, setBusyState] = useState(false);
  const [endOpen, setEndOpen] = useState(false);
  const [windowFull, setWindowFull] = useState(false);
  const [recording, setRecording] = useState(false);
  const [cameraStream, setCameraStreamState] = useState<MediaStream | null>(null);
  const [permissionText, setPermissionText] = useState('');
  // Whether voice answers can be transcribed; null until the service has said (or when it does not).
  const [transcription, setTranscription] = useState<boolean | null>(null);
  const leftoverGuard = useInFlight<'resume' | 'finish'>();
  // Deleting does not set busy (the run goes on if it fails), so it has a guard of its own.
  const removal = useInFlight();

  const activeId = useRef('');
  const busyRef = useRef(false);
  const elapsedRef = useRef(0);
  const transcriptRef = useRef<TranscriptEntry[]>([]);
  const subtitlesRef = useRef(subtitles);
  const recorder = useRef<Recording | null>(null);
  const opening = useRef(false);
  const cameraRef = useRef<MediaStream | null>(null);
  const mounted = useRef(true);
  const modeChosen = useRef(false);
  const keptMode = useRef<InterviewMode>(DEFAULT_MODE);
  subtitlesRef.current = subtitles;

  const setBusy = (on: boolean) => {
    busyRef.current = on;
    setBusyState(on);
  };
  const keepRun = (id: string) =>
    persistentStore.write(
      StoreKeys.interviewRun,
      storedRunText({ id, mode: keptMode.current, elapsed: elapsedRef.current }),
    );
  const showTranscript = (entries: TranscriptEntry[]) => {
    transcriptRef.current = entries;
    setTranscript(entries);
  };
  const setCameraStream = (stream: MediaStream | null) => {
    if (cameraRef.current !== stream) stopStream(cameraRef.current);
    cameraRef.current = stream;
    setCameraStreamState(stream);
  };

  // A job list that arrives after the page opened still gives a starting job.
  useEffect(() => {
    if (chosenJob === '' && jobs.length > 0) setChosenJob(readSelectedJob(jobs));
  }, [jobs, chosenJob]);

  // The counter lives exactly as long as the active interview. Each tick is also kept on the
  // computer, so a run the window loses can be taken up again with its time.
  const runningId = active === null ? '' : String(active.id);
  useEffect(() => {
    if (runningId === '') return;
    const timer = window.setInterval(() => {
      elapsedRef.current += 1;
      setElapsed(elapsedRef.current);
      if (activeId.current === runningId) keepRun(runningId);
    }, 1000);
    return () => window.clearInterval(timer);
  }, [runningId]);

  // Without transcription every voice answer would fail: the page opens in text, unless the user
  // has already chosen.
  useEffect(() => {
    let current = true;
    void transcriptionAvailable().then((available) => {
      if (!current) return;
      setTranscription(available);
      if (available === false && !modeChosen.current) applyMode('text');
    });
    return () => {
      current = false;
    };
  }, []);

  // Taken down (page switch, sign-out, window close): nothing of the capture stays open, and the
  // shell gets its sidebar back. Speech already playing plays to its end.
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      recorder.current?.stop();
      recorder.current = null;
      stopStream(cameraRef.current);
      cameraRef.current = null;
      setFullWindowMode(false);
    };
  }, []);

  /** Shows the service's transcript and, outside text mode, waits for the speech to end. */
  const applyReply = async (reply: ReplyAnswer, runMode: InterviewMode) => {
    if (reply.transcript !== null && activeId.current !== '') showTranscript(reply.transcript);
    if (runMode !== 'text' && mounted.current) await playSpeech(reply.audioBase64, reply.audioMime);
  };

  const start = async () => {
    if (busyRef.current) return;
    const blocker = startBlocker(chosenJob, mode, mode === 'text' || checkPassed);
    if (blocker) {
      fail(blocker);
      return;
    }
    if (!(await confirmBox(startQuestion(mode)))) return;
    const runMode = mode;
    setBusy(true);
    try {
      const created = await createInterview(chosenJob, runMode);
      if (!created.ok) {
        fail(created.error);
        return;
      }
      const id = String(created.value.id);
      activeId.current = id;
      showTranscript([]);
      setPending('');
      elapsedRef.current = 0;
      setElapsed(0);
      setActive(created.value);
      keptMode.current = runMode;
      keepRun(id);
      raise(Events.interviewActive, { id });
      const opening = await replyTurn(id, '', 0);
      if (opening.ok) await applyReply(opening.value, runMode);
      else fail(opening.error);
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  /** The answer turn without the busy flag: callers hold it. */
  const sendAnswer = async (text: string) => {
    const id = activeId.current;
    if (id === '' || text.trim() === '') return;
    setPending('');
    showTranscript([...transcriptRef.current, { role: 'user', content: text }]);
    const reply = await replyTurn(id, text, elapsedRef.current);
    if (reply.ok) await applyReply(reply.value, mode);
    else fail(reply.error);
  };

  const answerTurn = async (text: string) => {
    if (busyRef.current || activeId.current === '' || text.trim() === '') return;
    setBusy(true);
    try {
      await sendAnswer(text);
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const endOfRunReset = () => {
    setFullWindowMode(false);
    setCameraStream(null);
    raise(Events.interviewActive, { id: '' });
    forgetStoredRun();
    activeId.current = '';
    setActive(null);
    showTranscript([]);
    setPending('');
    elapsedRef.current = 0;
    setElapsed(0);
    setCheckPassed(mode === 'text');
  };

  const finish = async () => {
    const id = activeId.current;
    if (id === '' || busyRef.current) return;
    setBusy(true);
    try {
      const result = await finishInterview(id, transcriptRef.current, elapsedRef.current);
      if (!result.ok) {
        fail(result.error);
        return;
      }
      setEndOpen(false);
      endOfRunReset();
      await reload();
      go('records');
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const remove = () =>
    removal.run('run', async () => {
      const id = activeId.current;
      if (id === '' || busyRef.current) return;
      const result = await deleteInterview(id);
      if (!result.ok) {
        fail(result.error);
        return;
      }
      setEndOpen(false);
      endOfRunReset();
      await reload();
    });

  const applyMode = (next: InterviewMode) => {
    setCameraStream(null);
    setMode(next);
    setCheckPassed(next === 'text');
    setPermissionText('');
    setSubtitles(subtitlesFor(next));
  };
  const chooseMode = (next: InterviewMode) => {
    // Voice and video answer by voice: not offered while the service cannot transcribe.
    if (next !== 'text' && transcription === false) return;
    modeChosen.current = true;
    applyMode(next);
  };

  /** Takes up a run the window lost: its transcript from the service, its counter from the computer. */
  const resumeLeftover = (run: LeftoverRun) =>
    leftoverGuard.run('resume', async () => {
      if (busyRef.current || activeId.current !== '') return;
      setBusy(true);
      try {
        applyMode(run.mode);
        if (jobs.some((job) => String(job.id) === run.job)) setChosenJob(run.job);
        activeId.current = run.id;
        keptMode.current = run.mode;
        showTranscript(run.transcript);
        setPending('');
        elapsedRef.current = run.elapsed;
        setElapsed(run.elapsed);
        setActive(run.record);
        keepRun(run.id);
        raise(Events.interviewActive, { id: run.id });
        // Lost before the interviewer's first question: ask for it now.
        if (run.transcript.length === 0) {
          const opening = await replyTurn(run.id, '', run.elapsed);
          if (opening.ok) await applyReply(opening.value, run.mode);
          else fail(opening.error);
        }
      } finally {
        if (mounted.current) setBusy(false);
      }
    });

  /** Ends a lost run with what the service holds of it, and shows its review. */
  const finishLeftover = (run: LeftoverRun) =>
    leftoverGuard.run('finish', async () => {
      if (busyRef.current) return;
      const result = await finishKeptInterview(run.id, run.elapsed);
      if (!result.ok) {
        fail(result.error);
        return;
      }
      forgetStoredRun();
      await reload();
      go('records');
    });

  const deviceCheck = async () => {
    if (mode === 'text') {
      setCheckPassed(true);
      return;
    }
    if (busyRef.current) return;
    setBusy(true);
    setCheckPassed(false);
    setPermissionText('');
    setCameraStream(null);
    try {
      const stream = await runDeviceCheck(mode);
      if (!mounted.current) {
        stopStream(stream);
        return;
      }
      setCameraStream(stream);
      setCheckPassed(true);
    } catch (failure) {
      const message = failureMessage(failure, mode);
      if (!mounted.current) return;
      setPermissionText(message);
      fail(`设备检测失败：${message}`);
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const toggleFullscreen = async () => {
    const next = !windowFull;
    const result = await setFullscreen(next);
    if (!result.ok) {
      fail(`全屏切换失败：${result.error}`);
      return;
    }
    if (!mounted.current) return;
    setFullWindowMode(next);
    setWindowFull(next);
  };

  const pressTalk = async () => {
    if (activeId.current === '' || busyRef.current || recorder.current || opening.current) return;
    opening.current = true;
    try {
      const started = await startRecording();
      if (!mounted.current || activeId.current === '') {
        started.stop();
        return;
      }
      recorder.current = started;
      setRecording(true);
    } catch (failure) {
      const message = failureMessage(failure);
      setPermissionText(message);
      fail(`无法使用麦克风：${message}`);
    } finally {
      opening.current = false;
    }
  };

  const releaseTalk = async () => {
    const current = recorder.current;
    if (!current) return;
    recorder.current = null;
    setRecording(false);
    const capture = current.stop();
    if (capture.blocks.length === 0) {
      fail(EMPTY_RECORDING);
      return;
    }
    const confirmFirst = subtitlesRef.current;
    const id = activeId.current;
    setBusy(true);
    try {
      const text = await transcribeAnswer(id, wavBase64(capture.blocks, capture.rate));
      if (!text.ok) {
        fail(text.error);
        return;
      }
      if (confirmFirst) setPending(text.value);
      else await sendAnswer(text.value.trim());
    } finally {
      if (mounted.current) setBusy(false);
    }
  };

  const chooseJob = useCallback((id: string) => setChosenJob(id), []);

  if (active === null) {
    const leftover = leftoverRun(
      interviews,
      readStoredRun(persistentStore.read(StoreKeys.interviewRun)),
      '',
      transcription,
    );
    const setup = (
      <SetupView
        jobs={jobs}
        chosenJob={chosenJob}
        onChooseJob={chooseJob}
        mode={mode}
        onChooseMode={chooseMode}
        busy={busy}
        voiceOff={transcription === false}
        checkPassed={mode === 'text' || checkPassed}
        cameraStream={cameraStream}
        onCheck={() => void deviceCheck()}
        onStart={() => void start()}
        permissionText={permissionText}
        onClosePermission={() => setPermissionText('')}
        onRetryPermission={() => {
          setPermissionText('');
          void deviceCheck();
        }}
      />
    );
    if (!leftover) return setup;
    return (
      <div className="interview-with-leftover">
        <LeftoverOffer
          run={leftover}
          running={leftoverGuard.running}
          onResume={() => void resumeLeftover(leftover)}
          onFinish={() => void finishLeftover(leftover)}
        />
        {setup}
      </div>
    );
  }
  return (
    <>
      <InterviewRoom
        jobs={jobs}
        chosenJob={chosenJob}
        mode={mode}
        elapsed={elapsed}
        transcript={transcript}
        busy={busy}
        subtitles={subtitles}
        fullscreen={windowFull}
        recording={recording}
        pending={pending}
        cameraStream={cameraStream}
        onToggleFullscreen={() => void toggleFullscreen()}
        onToggleSubtitles={() => setSubtitles((on) => !on)}
        onEnd={() => setEndOpen(true)}
        onSendText={(text) => void answerTurn(text)}
        onPress={() => void pressTalk()}
        onRelease={() => void releaseTalk()}
        onDiscardPending={() => setPending('')}
        onConfirmPending={() => void answerTurn(pending.trim())}
      />
      {endOpen && (
        <EndDialog
          busy={busy}
          onFinish={() => void finish()}
          onContinue={() => setEndOpen(false)}
          onDelete={() => void remove()}
        />
      )}
    </>
  );
}
