import { guardedPress } from '../../../core/actions/useInFlight';
import { BulletList, DetailSection, Dialog, MarkdownLite, ScoreRing } from '../../../core/display';
import { Icon } from '../../../core/display/icons';
import type { ResumeReport } from './analysisRules';

interface ResumeReportWindowProps {
  report: ResumeReport;
  busy: boolean;
  onAnalyseAgain: () => void;
  onClose: () => void;
}

export function ResumeReportWindow({ report, busy, onAnalyseAgain, onClose }: ResumeReportWindowProps) {
  return (
    <Dialog title="AI 简历分析报告" onClose={onClose} className="resume-report-dialog">
      <div className="resume-report-head">
        <span className="muted">已显示最近一次分析结果</span>
        <button
          type="button"
          className="btn-secondary resume-report-again"
          {...guardedPress(false, onAnalyseAgain, busy)}
        >
          <Icon name="sparkle" size={15} />
          {busy ? '正在分析…' : '再次分析'}
        </button>
      </div>
      <div className="resume-report-score">
        <ScoreRing score={report.score} />
      </div>
      <DetailSection heading="整体评价">
        <MarkdownLite text={report.summary.trim() === '' ? '分析完成' : report.summary} />
      </DetailSection>
      <DetailSection heading="简历亮点">
        <BulletList items={report.highlights} />
      </DetailSection>
      <DetailSection heading="主要问题">
        <BulletList items={report.issues} />
      </DetailSection>
      <DetailSection heading="优化建议">
        <BulletList items={report.suggestions} />
      </DetailSection>
    </Dialog>
  );
}
