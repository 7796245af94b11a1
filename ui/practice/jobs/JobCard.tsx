import { Icon } from '../../../core/display/icons';
import type { Job } from '../../../core/jobs/job';
import { companyLabel, jobTags } from './jobRules';

/** One pressable job row; the jobs page opens the detail, the home dashboard its own action. */
export function JobCard({ job, onPress }: { job: Job; onPress: () => void }) {
  return (
    <button type="button" className="job-card" onClick={onPress}>
      <span className="job-card-icon">
        <Icon name="briefcase" size={20} />
      </span>
      <span className="job-card-body">
        <strong className="job-card-title">{String(job.title ?? '')}</strong>
        <span className="job-card-company">{companyLabel(job)}</span>
        {jobTags(job).length > 0 && (
          <span className="job-card-tags">
            {jobTags(job).map((tag, index) => (
              <span key={index} className="tag">
                {tag}
              </span>
            ))}
          </span>
        )}
      </span>
      <span className="job-card-chevron">
        <Icon name="chevronRight" size={18} />
      </span>
    </button>
  );
}
