import { MarkdownLite, PanelTitle, RadarChart, ScoreRing, BulletList } from '../../../core/display';
import type { Insight, MatchReport } from './matchRules';

function InsightPanel({ title, insight }: { title: string; insight: Insight }) {
  return (
    <div className="panel match-insight">
      <span className="match-insight-title">{title}</span>
      <strong className="match-insight-score">{insight.score}</strong>
      <MarkdownLite
        text={insight.analysis.trim() === '' ? '暂无详细分析' : insight.analysis}
        className="match-insight-text"
      />
    </div>
  );
}

function KeywordGroup({ heading, words, warning = false }: { heading: string; words: string[]; warning?: boolean }) {
  return (
    <div className="match-keywords">
      <h4>{heading}</h4>
      {words.length === 0 ? (
        <p className="muted-line">暂无</p>
      ) : (
        <div className="match-tags">
          {words.map((word, i) => (
            <span key={i} className={warning ? 'tag tag-warning' : 'tag'}>
              {word}
            </span>
          ))}
        </div>
      )}
    </div>
  );
}

export function MatchReportView({ report }: { report: MatchReport }) {
  return (
    <div className="match-report">
      <div className="match-top-row">
        <div className="panel match-score-panel">
          <ScoreRing score={report.score} />
          <div className="match-score-text">
            <small className="muted">综合匹配度</small>
            <h3>{report.jobTitle}</h3>
            {report.jobCompany !== '' && <p className="muted">{report.jobCompany}</p>}
            <strong className="match-coverage">JD 关键词覆盖率 {report.coverage}%</strong>
          </div>
        </div>
        <div className="panel match-radar-panel">
          <PanelTitle title="六维岗位匹配雷达" />
          <RadarChart dimensions={report.dimensions} />
        </div>
      </div>
      <div className="match-insights">
        <InsightPanel title="简历竞争力" insight={report.competitiveness} />
        <InsightPanel title="面试风险预测" insight={report.interviewRisk} />
        <InsightPanel title="优化提升潜力" insight={report.optimizationImpact} />
      </div>
      <div className="panel match-conclusion">
        <PanelTitle title="分析结论与优化建议" />
        <MarkdownLite text={report.conclusion} />
        <div className="match-keyword-groups">
          <KeywordGroup heading="已覆盖关键词" words={report.coreKeywords} />
          <KeywordGroup heading="缺失关键词" words={report.missingKeywords} warning />
        </div>
        <BulletList items={report.suggestions} />
      </div>
    </div>
  );
}
