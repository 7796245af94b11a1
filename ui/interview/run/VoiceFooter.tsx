import { useRef, type KeyboardEvent } from 'react';
import { RoomIcon } from './icons';
import { pushToTalkText } from './interviewRules';
import { talkKeyAction, type TalkKeyMode } from './talkKeys';

export interface VoiceFooterProps {
  busy: boolean;
  recording: boolean;
  pending: string;
  onPress: () => void;
  onRelease: () => void;
  onDiscard: () => void;
  onConfirm: () => void;
}

export function VoiceFooter({ busy, recording, pending, onPress, onRelease, onDiscard, onConfirm }: VoiceFooterProps) {
  const talk = useRef<HTMLButtonElement>(null);
  // How the keyboard started the running recording; a pointer recording leaves it empty.
  const keyMode = useRef<TalkKeyMode | null>(null);
  const unavailable = busy && !recording;

  const onKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    const action = talkKeyAction(
      { type: event.type === 'keyup' ? 'keyup' : 'keydown', key: event.key, repeat: event.repeat },
      recording || keyMode.current !== null,
      keyMode.current,
    );
    if (action.kind === 'none') return;
    // The button would turn Space and Enter into a click; the recording is all they do here.
    event.preventDefault();
    if (action.kind === 'start') {
      // Starting again while on is harmless: the page ignores a press while it records.
      if (unavailable) return;
      keyMode.current = action.mode;
      onPress();
    } else if (action.kind === 'stop') {
      keyMode.current = null;
      onRelease();
    }
  };

  const release = () => {
    keyMode.current = null;
    onRelease();
  };

  // The strip goes once its answer is sent or dropped: focus returns to the talk button.
  const afterStrip = (act: () => void) => () => {
    act();
    talk.current?.focus();
  };

  return (
    <div className="interview-voice-footer">
      {pending !== '' && (
        <div className="interview-confirm-strip">
          <p className="interview-confirm-text">{pending}</p>
          <button type="button" className="btn-secondary" onClick={afterStrip(onDiscard)}>
            重新录入
          </button>
          <button
            type="button"
            className="btn-primary"
            aria-disabled={busy || undefined}
            onClick={() => {
              if (!busy) afterStrip(onConfirm)();
            }}
          >
            确认并发送
          </button>
        </div>
      )}
      {/* Stays focusable while the interviewer speaks: a disabled button would drop the focus. */}
      <button
        ref={talk}
        type="button"
        aria-disabled={unavailable || undefined}
        aria-describedby="talk-keys-hint"
        className={recording ? 'interview-talk interview-talk-recording' : 'interview-talk'}
        onPointerDown={(event) => {
          if (event.button === 0 && !unavailable) onPress();
        }}
        onPointerUp={release}
        onPointerLeave={() => {
          if (keyMode.current === null) release();
        }}
        onKeyDown={onKey}
        onKeyUp={onKey}
        onBlur={() => {
          if (keyMode.current !== null) release();
        }}
        onContextMenu={(event) => event.preventDefault()}
      >
        <RoomIcon name="microphone" size={20} />
        {pushToTalkText(recording, busy)}
      </button>
      <span id="talk-keys-hint" className="visually-hidden">
        按住空格键说话，或按 Enter 开始、再按 Enter 结束
      </span>
    </div>
  );
}
