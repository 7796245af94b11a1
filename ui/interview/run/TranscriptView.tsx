import { useEffect, useRef } from 'react';
import { MarkdownLite } from '../../../core/display';
import type { InterviewMode, TranscriptEntry } from './interview';
import { pendingReplyText, speakerLabel } from './interviewRules';

export function TranscriptView({
  entries,
  busy,
  mode,
  writing = '',
}: {
  entries: readonly TranscriptEntry[];
  busy: boolean;
  mode: InterviewMode;
  /** The interviewer's turn so far, while it is being written. */
  writing?: string;
}) {
  const end = useRef<HTMLDivElement>(null);
  // The newest turn stays in view as the conversation grows.
  useEffect(() => {
    // Newer engines answer with a promise; an effect must return nothing but a clean-up.
    void end.current?.scrollIntoView?.({ block: 'end' });
  }, [entries, busy, writing]);
  return (
    // A log announces each new turn; it scrolls, so it takes focus for the arrow keys.
    <div className="interview-transcript" role="log" aria-label="面试对话" tabIndex={0}>
      {entries.map((entry, i) => (
        <div
          key={i}
          className={
            entry.role === 'assistant' ? 'interview-turn interview-turn-ai' : 'interview-turn interview-turn-user'
          }
        >
          <span className="interview-speaker">{speakerLabel(entry.role)}</span>
          <MarkdownLite text={entry.content} className="interview-turn-content" />
        </div>
      ))}
      {busy && writing !== '' && (
        <div
          className="interview-turn interview-turn-ai interview-turn-pending interview-turn-writing"
          aria-busy="true"
        >
          <span className="interview-speaker">{speakerLabel('assistant')}</span>
          <MarkdownLite text={writing} className="interview-turn-content" />
        </div>
      )}
      {busy && writing === '' && (
        <div className="interview-turn interview-turn-ai interview-turn-pending">
          <span className="interview-speaker">AI 面试官</span>
          <div className="interview-turn-content">{pendingReplyText(mode)}</div>
        </div>
      )}
      <div ref={end} />
    </div>
  );
}
