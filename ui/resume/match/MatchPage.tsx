import { useState } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { EmptyView, PanelTitle } from '../../../core/display';
import { confirmBox } from '../../../core/host/bridge';
import { runStore, StoreKeys } from '../../../core/store/stores';
import { Icon } from '../../../core/display/icons';
import type { PageContext } from '../../../core/page/pageContext';
import { matchGate } from '../analysis/gateRules';
import { storedCompleteness } from '../analysis/storedCompleteness';
import { MatchReportView } from './MatchReportView';
import { effectiveSelection, initialSelection, jobOptionLabel, readMatchReport, shownAnalysis } from './matchRules';
import { generateMatch } from './matchService';
import './match.css';

export function MatchPage({ jobs, resumes, analyses, reload, fail, go }: PageContext) {
  // The choice belongs to this page: the run store is read once and never written.
  const [chosen, setChosen] = useState(() => initialSelection(runStore.read(StoreKeys.selectedJob), jobs));
  const guard = useInFlight();
  const running = guard.running !== null;
  const selected = effectiveSelection(chosen, jobs);
  const record = shownAnalysis(analyses, selected);

  // The guard covers the questions as well: a double click asks once and charges once.
  const startMatch = () =>
    guard.run('run', async () => {
      const gate = matchGate(storedCompleteness(resumes));
      if (gate.kind === 'refuse') {
        if (await confirmBox(gate.question)) go('resume');
        return;
      }
      if (selected === '') return fail('请先选择目标岗位');
      if (gate.kind === 'confirm' && !(await confirmBox(gate.question))) return;
      const result = await generateMatch(selected);
      if (!result.ok) return fail(result.error);
      await reload();
    });

  const header = (
    <div className="match-header-actions">
      <select
        className="match-job-choice"
        aria-label="选择岗位"
        value={selected}
        onChange={(event) => setChosen(event.target.value)}
      >
        <option value="">选择岗位</option>
        {jobs.map((job) => (
          <option key={String(job.id)} value={String(job.id)}>
            {jobOptionLabel(job)}
          </option>
        ))}
      </select>
      <button
        type="button"
        className="btn-primary match-new-button"
        {...guardedPress(false, () => void startMatch(), running)}
      >
        <Icon name="sparkle" size={15} />
        {running ? '分析中…' : '新建分析'}
      </button>
    </div>
  );

  return (
    <div className="match-page">
      <div className="panel match-header">
        <PanelTitle title="岗位匹配度分析" subtitle="基于真实简历与 JD 生成桌面专业报告" action={header} />
      </div>
      {record ? (
        <MatchReportView report={readMatchReport(record)} />
      ) : (
        <div className="panel">
          <EmptyView
            icon={<Icon name="barChart" size={26} />}
            title="还没有匹配分析"
            text="选择真实岗位和最新简历开始分析"
          />
        </div>
      )}
    </div>
  );
}
