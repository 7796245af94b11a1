import { RoomIcon } from './icons';
import { pushToTalkText } from './interviewRules';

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
  return (
    <div className="interview-voice-footer">
      {pending !== '' && (
        <div className="interview-confirm-strip">
          <p className="interview-confirm-text">{pending}</p>
          <button type="button" className="btn-secondary" onClick={onDiscard}>重新录入</button>
          <button type="button" className="btn-primary" disabled={busy} onClick={onConfirm}>确认并发送</button>
        </div>
      )}
      <button
        type="button" disabled={busy && !recording}
        className={recording ? 'interview-talk interview-talk-recording' : 'interview-talk'}
        onPointerDown={(event) => { if (event.button === 0) onPress(); }}
        onPointerUp={onRelease}
        onPointerLeave={onRelease}
        onContextMenu={(event) => event.preventDefault()}
      >
        <RoomIcon name="microphone" size={20} />{pushToTalkText(recording, busy)}
      </button>
    </div>
  );
}
