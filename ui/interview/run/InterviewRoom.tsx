import { useEffect, useRef } from 'react';
import { clockTime } from '../../../core/display';
import type { Job } from '../../../core/jobs/job';
import { CameraView } from '../device/CameraView';
import { AnswerBox } from './AnswerBox';
import { RoomIcon } from './icons';
import type { InterviewMode, TranscriptEntry } from './interview';
import { modeWord, roomHeading } from './interviewRules';
import { TranscriptView } from './TranscriptView';
import { VoiceFooter } from './VoiceFooter';

const BAR_COUNT = 18;

export interface InterviewRoomProps {
  jobs: readonly Job[];
  chosenJob: string;
  mode: InterviewMode;
  elapsed: number;
  transcript: readonly TranscriptEntry[];
  /** The interviewer's turn so far, while it is being written. */
  writing: string;
  busy: boolean;
  subtitles: boolean;
  fullscreen: boolean;
  recording: boolean;
  pending: string;
  cameraStream: MediaStream | null;
  onToggleFullscreen: () => void;
  onToggleSubtitles: () => void;
  onEnd: () => void;
  onSendText: (text: string) => void;
  onPress: () => void;
  onRelease: () => void;
  onDiscardPending: () => void;
  onConfirmPending: () => void;
}

function ImmersivePanel({ busy, elapsed }: { busy: boolean; elapsed: number }) {
  return (
    <div className="interview-immersive">
      <div className={busy ? 'interview-bars interview-bars-moving' : 'interview-bars'} aria-hidden="true">
        {Array.from({ length: BAR_COUNT }, (_, i) => (
          <span key={i} style={{ animationDelay: `${(i % 6) * 0.12}s` }} />
        ))}
      </div>
      <h3>{busy ? 'AI 面试官正在回复' : '沉浸式语音面试'}</h3>
      <p>{clockTime(elapsed)} · 文字对话已隐藏</p>
    </div>
  );
}

export function InterviewRoom(props: InterviewRoomProps) {
  const { mode, busy, subtitles, elapsed } = props;
  const footer = useRef<HTMLElement>(null);
  // The room replaces the start button, which took the focus with it: the answer box (or the
  // talk button) takes it, ready for the first answer.
  useEffect(() => {
    footer.current?.querySelector<HTMLElement>('textarea, .interview-talk')?.focus();
  }, []);
  const transcript = <TranscriptView entries={props.transcript} busy={busy} mode={mode} writing={props.writing} />;
  let stage;
  if (mode === 'video') {
    stage = (
      <div className={subtitles ? 'interview-video-stage interview-video-stage-split' : 'interview-video-stage'}>
        <CameraView stream={props.cameraStream} className="interview-self-view">
          <div className="interview-badge">
            <span className={busy ? 'interview-avatar interview-avatar-pulsing' : 'interview-avatar'}>AI</span>
            <span className="interview-badge-name">AI 面试官</span>
            <span className="interview-badge-state">{busy ? '正在提问' : '等待你的回答'}</span>
          </div>
          {!subtitles && <span className="interview-no-subtitles">无字幕模式 · {clockTime(elapsed)}</span>}
        </CameraView>
        {subtitles && transcript}
      </div>
    );
  } else if (mode === 'voice' && !subtitles) {
    stage = <ImmersivePanel busy={busy} elapsed={elapsed} />;
  } else {
    stage = transcript;
  }

  return (
    <div className="interview-room">
      <header className="interview-room-header">
        <span className="interview-live">
          <span className="interview-live-dot" />
          {modeWord(mode)}模拟面试进行中
        </span>
        <span className="interview-room-title">{roomHeading(props.jobs, props.chosenJob, elapsed)}</span>
        <div className="interview-room-actions">
          <button type="button" className="btn-secondary" onClick={props.onToggleFullscreen}>
            <RoomIcon name={props.fullscreen ? 'shrink' : 'expand'} size={16} />
            {props.fullscreen ? '退出全屏' : '全屏'}
          </button>
          {mode !== 'text' && (
            <button type="button" className="btn-secondary" onClick={props.onToggleSubtitles}>
              <RoomIcon name="subtitles" size={16} />
              {subtitles ? '隐藏文字' : '显示文字'}
            </button>
          )}
          <button type="button" className="btn-danger" onClick={props.onEnd}>
            结束面试
          </button>
        </div>
      </header>
      <div className="interview-stage">{stage}</div>
      <footer className="interview-room-footer" ref={footer}>
        {mode === 'text' ? (
          <AnswerBox busy={busy} onSend={props.onSendText} />
        ) : (
          <VoiceFooter
            busy={busy}
            recording={props.recording}
            pending={props.pending}
            onPress={props.onPress}
            onRelease={props.onRelease}
            onDiscard={props.onDiscardPending}
            onConfirm={props.onConfirmPending}
          />
        )}
      </footer>
    </div>
  );
}
