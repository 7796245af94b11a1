import { BulletList, Dialog } from '../../../core/display';
import type { Job } from '../../../core/jobs/job';
import { detailLine, textList } from './jobRules';

interface JobDetailProps {
  job: Job;
  onClose: () => void;
  onEdit: () => void;
}

function Collapsible({ heading, children }: { heading: string; children: React.ReactNode }) {
  return (
    <details className="job-detail-section" open>
      <summary>{heading}</summary>
      <div className="job-detail-section-body">{children}</div>
    </details>
  );
}

export function JobDetail({ job, onClose, onEdit }: JobDetailProps) {
  const description = String(job.ai_description ?? '');
  const skills = textList(job.skills);
  return (
    <Dialog title="岗位详情" onClose={onClose} className="job-detail-dialog">
      <div className="job-detail-head">
        <div>
          <h2>{String(job.title ?? '')}</h2>
          <p className="job-detail-line">{detailLine(job)}</p>
        </div>
        <button type="button" className="btn-secondary" onClick={onEdit}>
          编辑
        </button>
      </div>
      {description !== '' && (
        <Collapsible heading="岗位描述">
          <p className="job-detail-text">{description}</p>
        </Collapsible>
      )}
      <Collapsible heading="岗位职责">
        <BulletList items={textList(job.responsibilities)} />
      </Collapsible>
      <Collapsible heading="任职要求">
        <BulletList items={textList(job.requirements)} />
      </Collapsible>
      <section className="job-detail-skills">
        <h4>技能关键词</h4>
        <div className="job-detail-skill-tags">
          {skills.map((skill, index) => (
            <span key={index} className="tag tag-large">
              {skill}
            </span>
          ))}
        </div>
      </section>
      <Collapsible heading="完整岗位 JD">
        <p className="job-detail-text job-detail-jd">{String(job.jd_text ?? '')}</p>
      </Collapsible>
    </Dialog>
  );
}
