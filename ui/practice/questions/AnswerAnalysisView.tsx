import { BulletList, MarkdownLite } from '../../../core/display';
import type { AnswerAnalysis } from './question';
import { analysisHeading } from './questionRules';

export function AnswerAnalysisView({ analysis }: { analysis: AnswerAnalysis }) {
  return (
    <section className="practice-section practice-analysis" aria-label="回答分析">
      <h4>{analysisHeading(analysis)}</h4>
      <p className="practice-analysis-summary">{analysis.summary ?? ''}</p>
      <BulletList items={analysis.strengths} />
      <BulletList items={analysis.suggestions} />
      {(analysis.improved_answer ?? '') !== '' && (
        <>
          <h5>优化示例</h5>
          <MarkdownLite text={analysis.improved_answer} />
        </>
      )}
    </section>
  );
}
