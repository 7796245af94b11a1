import { clockTime } from '../../../core/display';
import { guardedPress } from '../../../core/actions/useInFlight';
import { titleOf } from './leftoverRun';
import type { LeftoverRun } from './leftoverRun';
import { TranscriptView } from './TranscriptView';
import './leftover.css';

export interface LeftoverOfferProps {
  run: LeftoverRun;
  /** Which of the two is running, if any. */
  running: 'resume' | 'finish' | null;
  onResume: () => void;
  onFinish: () => void;
}

/** The run the window lost: go on where it stopped, or end it and have it reviewed. */
export function LeftoverOffer({ run, running, onResume, onFinish }: LeftoverOfferProps) {
  const busy = running !== null;
  return (
    <section className="panel interview-leftover" aria-label="上次的面试">
      <div className="interview-leftover-head">
        <div>
          <h3>上次的面试还没有结束</h3>
          <p className="muted">
            {titleOf(run)} · 已进行 {clockTime(run.elapsed)} · 剩余约 {run.remainingMinutes} 分钟 ·{' '}
            {run.transcript.length} 条对话
          </p>
        </div>
        <div className="interview-leftover-actions">
          <button type="button" className="btn-secondary" {...guardedPress(busy, onFinish, running === 'finish')}>
            {running === 'finish' ? '正在结束…' : '结束并生成复盘'}
          </button>
          <button type="button" className="btn-primary" {...guardedPress(busy, onResume, running === 'resume')}>
            {running === 'resume' ? '正在恢复…' : '继续上次的面试'}
          </button>
        </div>
      </div>
      {run.transcript.length > 0 && (
        <div className="interview-leftover-transcript">
          <TranscriptView entries={run.transcript} busy={false} mode="text" />
        </div>
      )}
    </section>
  );
}
