import { useState } from 'react';
import { EmptyView, PanelTitle } from '../../../core/display';
import { confirmBox } from '../../../core/host/bridge';
import { runStore, StoreKeys } from '../../../core/store/stores';
import { Icon, type IconName } from '../../../core/display/icons';
import type { PageContext } from '../../../core/page/pageContext';
import type { Job } from '../../../core/jobs/job';
import { JobCard } from './JobCard';
import { JobDetail } from './JobDetail';
import { JobForm } from './JobForm';
import { deletePrompt } from './jobRules';
import { deleteJob } from './jobsService';
import './jobs.css';

const QUICK_ACTIONS: readonly { label: string; page: string; icon: IconName }[] = [
  { label: '岗位匹配度分析', page: 'match', icon: 'target' },
  { label: '生成面试题', page: 'questions', icon: 'bookCheck' },
  { label: '模拟面试', page: 'interview', icon: 'microphone' },
  { label: '智能回答', page: 'smartAnswer', icon: 'chat' },
];

type FormState = { open: false } | { open: true; job: Job | null };

export function JobsPage({ jobs, reload, fail, go }: PageContext) {
  const [form, setForm] = useState<FormState>({ open: false });
  const [detail, setDetail] = useState<Job | null>(null);

  // The other pages read the chosen job from the run store when they open.
  const actOn = (job: Job, page: string) => {
    runStore.write(StoreKeys.selectedJob, String(job.id));
    go(page);
  };

  const remove = async (job: Job) => {
    if (!(await confirmBox(deletePrompt(job)))) return;
    const result = await deleteJob(String(job.id));
    if (result.ok) await reload();
    else fail(result.error);
  };

  const newJobButton = (label: string) => (
    <button type="button" className="btn-primary jobs-new-button" onClick={() => setForm({ open: true, job: null })}>
      <Icon name="plus" size={16} />
      {label}
    </button>
  );

  return (
    <div className="jobs-page">
      <div className="panel">
        <PanelTitle
          title="我的目标岗位"
          subtitle="岗位将用于 AI 分析、题目生成和模拟面试"
          action={newJobButton('新建目标岗位')}
        />
        {jobs.length === 0 ? (
          <EmptyView
            icon={<Icon name="briefcase" size={26} />}
            title="创建第一个目标岗位"
            text="粘贴真实 JD 后由 AI 拆解职责与技能"
            action={newJobButton('新建岗位')}
          />
        ) : (
          <ul className="column-list jobs-list">
            {jobs.map((job) => (
              <li key={String(job.id)} className="jobs-row">
                <JobCard job={job} onPress={() => setDetail(job)} />
                <div className="jobs-row-actions">
                  {QUICK_ACTIONS.map((action) => (
                    <button
                      key={action.page}
                      type="button"
                      className="btn-secondary jobs-quick-action"
                      onClick={() => actOn(job, action.page)}
                    >
                      <Icon name={action.icon} size={15} />
                      {action.label}
                    </button>
                  ))}
                  <button
                    type="button"
                    className="btn-danger jobs-delete"
                    title="删除岗位"
                    aria-label="删除岗位"
                    onClick={() => void remove(job)}
                  >
                    <Icon name="trash" size={16} />
                  </button>
                </div>
              </li>
            ))}
          </ul>
        )}
      </div>
      {detail && (
        <JobDetail
          job={detail}
          onClose={() => setDetail(null)}
          onEdit={() => {
            setForm({ open: true, job: detail });
            setDetail(null);
          }}
        />
      )}
      {form.open && <JobForm job={form.job} onClose={() => setForm({ open: false })} reload={reload} />}
    </div>
  );
}
