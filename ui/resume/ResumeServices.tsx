import type { ReactNode } from 'react';
import { Icon } from '../shell/icons';

interface Entry {
  title: string;
  detail: string;
  disabled?: boolean;
  onPress: () => void;
}

function ServiceEntry({ title, detail, disabled, onPress }: Entry) {
  return (
    <button type="button" className="resume-service-entry" disabled={disabled} onClick={onPress}>
      <span className="resume-service-text">
        <strong>{title}</strong>
        <small>{detail}</small>
      </span>
      <Icon name="chevronRight" size={18} />
    </button>
  );
}

export interface ResumeServicesProps {
  busy: boolean;
  onAnalyze: () => void;
  onMatch: () => void;
  /** The analysis feature's own entry, which replaces the plain one when given. */
  analysisEntry?: ReactNode;
}

export function ResumeServices({ busy, onAnalyze, onMatch, analysisEntry }: ResumeServicesProps) {
  return (
    <section className="panel resume-services">
      <div className="panel-title">
        <div className="panel-title-text">
          <h3>简历服务</h3>
          <p className="panel-subtitle">基于当前简历的真实 AI 服务</p>
        </div>
      </div>
      {analysisEntry ?? (
        <ServiceEntry title={busy ? '正在分析…' : 'AI 分析简历'} detail="结构、关键词与优化建议" disabled={busy} onPress={onAnalyze} />
      )}
      <ServiceEntry title="岗位匹配度分析" detail="六维评估简历与岗位" onPress={onMatch} />
    </section>
  );
}
