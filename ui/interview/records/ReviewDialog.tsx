import { useState } from 'react';
import { guardedPress } from '../../../core/actions/useInFlight';
import {
  BulletList,
  DetailSection,
  Dialog,
  MarkdownLite,
  RadarChart,
  ScoreRing,
  StatCard,
} from '../../../core/display';
import { Icon } from '../../../core/display/icons';
import { AnswerFeedbackSection, StrongerAnswerSection } from './AnswerFeedbackSections';
import { DeliverySection } from './DeliverySection';
import { SUMMARY_PENDING, type InterviewRecord } from './interviewRecord';
import {
  durationText,
  headLine,
  radarDimensions,
  readReview,
  scoreOf,
  speakerLabel,
  titleText,
  transcriptCounts,
  transcriptOf,
} from './recordsRules';

export interface ReviewDialogProps {
  record: InterviewRecord;
  deleting: boolean;
  exporting: boolean;
  /** Where the last export went, or empty. */
  exportNote: string;
  onDelete: () => void;
  onExport: () => void;
  onClose: () => void;
}

/** The review of one run, as it was when the dialog opened. */
export function ReviewDialog({
  record,
  deleting,
  exporting,
  exportNote,
  onDelete,
  onExport,
  onClose,
}: ReviewDialogProps) {
  const [transcriptOpen, setTranscriptOpen] = useState(false);
  const review = readReview(record);
  const { entries, answers } = transcriptCounts(record);
  return (
    <Dialog title="面试复盘" onClose={onClose} className="records-review">
      <div className="records-review-head">
        <ScoreRing score={scoreOf(record)} />
        <div className="records-review-heading">
          <h2>{titleText(record)}</h2>
          <p className="muted">{headLine(record)}</p>
        </div>
        <div className="records-review-actions">
          <button type="button" className="btn-secondary" {...guardedPress(false, onExport, exporting)}>
            {exporting ? '导出中…' : '导出 Markdown'}
          </button>
          {/* The print dialog also saves as PDF, without any printer installed. */}
          <button type="button" className="btn-secondary" onClick={() => window.print()}>
            打印 / PDF
          </button>
          <button
            type="button"
            className="btn-danger records-delete"
            title="删除记录"
            aria-label="删除记录"
            {...guardedPress(false, onDelete, deleting)}
          >
            <Icon name="trash" size={16} />
          </button>
        </div>
      </div>
      <p className="records-export-note" role="status">
        {exportNote}
      </p>
      <div className="records-stats">
        <StatCard label="综合评分" value={scoreOf(record)} />
        <StatCard label="面试时长" value={durationText(record)} />
        <StatCard label="对话轮次" value={entries} />
        <StatCard label="有效回答" value={answers} />
      </div>
      {review.dimensions.length > 0 && (
        <section className="panel records-dimensions">
          <h3>五维能力表现</h3>
          <div className="records-dimensions-body">
            <RadarChart dimensions={radarDimensions(review)} />
            <div className="records-dimension-list">
              {review.dimensions.map((d, i) => (
                <p key={i}>
                  <strong>
                    {d.title} · {d.score}
                  </strong>
                  <small className="muted">{d.analysis}</small>
                </p>
              ))}
            </div>
          </div>
        </section>
      )}
      <DetailSection heading="总体评价">
        <p className="records-summary">{review.summary.trim() === '' ? SUMMARY_PENDING : review.summary}</p>
      </DetailSection>
      {review.delivery && <DeliverySection delivery={review.delivery} />}
      <div className="records-lists">
        <DetailSection heading="表现亮点">
          <BulletList items={review.highlights} />
        </DetailSection>
        <DetailSection heading="提升建议">
          <BulletList items={review.improvements} />
        </DetailSection>
      </div>
      {review.answerFeedback.length > 0 && <AnswerFeedbackSection feedback={review.answerFeedback} />}
      {review.strongerAnswer && <StrongerAnswerSection stronger={review.strongerAnswer} />}
      <section className="records-transcript">
        <button
          type="button"
          className="records-transcript-toggle"
          aria-expanded={transcriptOpen}
          onClick={() => setTranscriptOpen((open) => !open)}
        >
          查看面试文字内容
          <Icon name="chevronRight" size={16} className={transcriptOpen ? 'records-chevron-open' : undefined} />
        </button>
        {/* Kept in the page while closed so that a printed review carries the transcript. */}
        <ol className={transcriptOpen ? 'records-transcript-list' : 'records-transcript-list records-print-only'}>
          {transcriptOf(record).map((entry, i) => (
            <li
              key={i}
              className={entry.role === 'assistant' ? 'records-turn records-turn-interviewer' : 'records-turn'}
            >
              <strong>{speakerLabel(entry)}</strong>
              <MarkdownLite text={entry.content} />
            </li>
          ))}
        </ol>
      </section>
    </Dialog>
  );
}
