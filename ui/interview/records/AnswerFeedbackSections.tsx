import { DetailSection, MarkdownLite } from '../../../core/display';
import type { AnswerFeedback, StrongerAnswer } from './interviewRecord';

/** One card per real answer: the question, the candidate's words, what worked and what to change. */
export function AnswerFeedbackSection({ feedback }: { feedback: readonly AnswerFeedback[] }) {
  return (
    <DetailSection heading="逐题反馈">
      <ol className="records-feedback-list">
        {feedback.map((f, i) => (
          <li key={i} className="records-feedback">
            <strong>
              {f.question || `第 ${i + 1} 题`}
              {f.score !== null && ` · ${f.score} 分`}
            </strong>
            {f.quote && <p className="records-summary muted">“{f.quote}”</p>}
            {f.strength && <p className="records-summary">亮点：{f.strength}</p>}
            {f.fix && <p className="records-summary">改进：{f.fix}</p>}
          </li>
        ))}
      </ol>
    </DetailSection>
  );
}

/** The weakest answer rewritten; its brackets are the facts only the candidate can fill in. */
export function StrongerAnswerSection({ stronger }: { stronger: StrongerAnswer }) {
  return (
    <DetailSection heading="参考改写">
      {stronger.question && (
        <p className="records-summary">
          <strong>{stronger.question}</strong>
        </p>
      )}
      {stronger.original && <p className="records-summary muted">原回答：“{stronger.original}”</p>}
      <MarkdownLite text={stronger.rewrite} />
    </DetailSection>
  );
}
