import type { PageContext } from '../../../core/page/pageContext';
import { EndDialog } from './EndDialog';
import { InterviewRoom } from './InterviewRoom';
import { LeftoverOffer } from './LeftoverOffer';
import { SetupView } from './SetupView';
import { useInterviewRun } from './useInterviewRun';
import './interview.css';

/** The mock interview: setup, the room and the end of a run, as the run hook has them. */
export function InterviewPage(context: PageContext) {
  const run = useInterviewRun(context);
  const { state } = run;

  if (state.phase === 'setup' || state.phase === 'checking') {
    const setup = (
      <SetupView
        jobs={context.jobs}
        chosenJob={state.chosenJob}
        onChooseJob={run.chooseJob}
        mode={state.mode}
        onChooseMode={run.chooseMode}
        busy={state.busy}
        voiceOff={state.transcription === false}
        checkPassed={state.mode === 'text' || state.checkPassed}
        cameraStream={state.cameraStream}
        onCheck={() => void run.deviceCheck()}
        onStart={() => void run.start()}
        permissionText={state.permissionText}
        onClosePermission={run.closePermission}
        onRetryPermission={() => {
          run.closePermission();
          void run.deviceCheck();
        }}
      />
    );
    const leftover = run.leftover;
    if (!leftover) return setup;
    return (
      <div className="interview-with-leftover">
        <LeftoverOffer
          run={leftover}
          running={run.leftoverRunning}
          onResume={() => void run.resumeLeftover(leftover)}
          onFinish={() => void run.finishLeftover(leftover)}
        />
        {setup}
      </div>
    );
  }
  return (
    <>
      <InterviewRoom
        jobs={context.jobs}
        chosenJob={state.chosenJob}
        mode={state.mode}
        elapsed={state.elapsed}
        transcript={state.transcript}
        writing={state.writing}
        busy={state.busy}
        subtitles={state.subtitles}
        fullscreen={state.windowFull}
        recording={state.recording}
        pending={state.pending}
        cameraStream={state.cameraStream}
        onToggleFullscreen={() => void run.toggleFullscreen()}
        onToggleSubtitles={run.toggleSubtitles}
        onEnd={run.askEnd}
        onSendText={(text) => void run.answerTurn(text)}
        onPress={() => void run.pressTalk()}
        onRelease={() => void run.releaseTalk()}
        onDiscardPending={run.discardPending}
        onConfirmPending={() => void run.answerTurn(state.pending.trim())}
      />
      {state.phase === 'ending' && (
        <EndDialog
          // A turn still on its way does not hold up the end: finishing stops it.
          finishBlocked={state.busy && !state.asking}
          busy={state.busy}
          onFinish={() => void run.finish()}
          onContinue={run.continueRun}
          onDelete={() => void run.remove()}
        />
      )}
    </>
  );
}
