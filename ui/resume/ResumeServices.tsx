import type { ReactNode } from 'react';
import { Icon } from '../../core/display/icons';

interface Entry {
  title: string;
  detail: string;
  onPress: () => void;
}

function ServiceEntry({ title, detail, onPress }: Entry) {
  return (
    <button type="button" className="resume-service-entry" onClick={onPress}>
      <span className="resume-service-text">
        <strong>{title}</strong>
        <small>{detail}</small>
      </span>
      <Icon name="chevronRight" size={18} />
    </button>
  );
}

export interface ResumeServicesProps {
  onMatch: () => void;
  /** The analysis feature's own entry ("AI 分析简历"), which follows the page's busy flag. */
  analysisEntry: ReactNode;
}

export function ResumeServices({ onMatch, analysisEntry }: ResumeServicesProps) {
  return (
    <section className="panel resume-services">
      <div className="panel-title">
        <div className="panel-title-text">
          <h3>简历服务</h3>
          <p className="panel-subtitle">基于当前简历的真实 AI 服务</p>
        </div>
      </div>
      {analysisEntry}
      <ServiceEntry title="岗位匹配度分析" detail="六维评估简历与岗位" onPress={onMatch} />
    </section>
  );
}
