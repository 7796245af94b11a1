import { useState } from 'react';
import { useInFlight } from '../../../core/actions/useInFlight';
import { EmptyView, Pager, PanelTitle, ScoreRing, StatCard, pageItems } from '../../../core/display';
import { confirmBox, showMessage } from '../../../core/host/bridge';
import { Icon } from '../../../core/display/icons';
import type { PageContext } from '../../../core/page/pageContext';
import { RECORDS_PAGE_SIZE, type InterviewRecord } from './interviewRecord';
import { clampPage, recordCounts, rowLine, scoreOf, statusText, titleText } from './recordsRules';
import { deleteInterview } from './recordsService';
import { exportMarkdown, exportNotice } from './reviewExport';
import { ReviewDialog } from './ReviewDialog';
import { reviewFileName, reviewMarkdown } from './reviewMarkdown';
import './records.css';

export function RecordsPage({ interviews, analyses, questions, reload, fail }: PageContext) {
  const records = interviews as InterviewRecord[];
  const [page, setPage] = useState(1);
  const [open, setOpen] = useState<InterviewRecord | null>(null);
  const deletion = useInFlight();
  const exporter = useInFlight();
  // Where the last export of the open review went; shown inside the review.
  const [exportNote, setExportNote] = useState('');
  const counts = recordCounts(records, analyses, questions);

  // A page left past the end by a deletion moves back to the last page that has records.
  const shownPage = clampPage(page, records.length);
  if (shownPage !== page) setPage(shownPage);
  const rows = pageItems(records, shownPage, RECORDS_PAGE_SIZE);

  const openReview = (record: InterviewRecord | null) => {
    setExportNote('');
    setOpen(record);
  };

  const remove = (record: InterviewRecord) =>
    deletion.run('run', async () => {
      if (!(await confirmBox('确定删除该记录吗？'))) return;
      const result = await deleteInterview(String(record.id));
      if (!result.ok) {
        fail(result.error);
        return;
      }
      openReview(null);
      await reload();
    });

  const exportReview = (record: InterviewRecord) =>
    exporter.run('run', async () => {
      setExportNote('');
      const result = await exportMarkdown(reviewFileName(record), reviewMarkdown(record));
      if (!result.ok) await showMessage(result.error);
      else setExportNote(exportNotice(result.value));
    });

  return (
    <div className="records-page">
      <div className="records-stats">
        <StatCard label="面试记录" value={counts.interviews} />
        <StatCard label="分析记录" value={counts.analyses} />
        <StatCard label="练习题目" value={counts.practised} />
        <StatCard label="收藏题目" value={counts.favourites} />
      </div>
      <div className="panel">
        <PanelTitle title="最近面试" subtitle="所有数据来自真实面试记录" />
        {rows.length === 0 ? (
          <EmptyView
            icon={<Icon name="speechLines" size={26} />}
            title="还没有面试记录"
            text="完成模拟面试后会生成真实复盘"
          />
        ) : (
          <>
            <ul className="records-list">
              {rows.map((record) => (
                <li key={String(record.id)}>
                  <button type="button" className="records-row" onClick={() => openReview(record)}>
                    <ScoreRing score={scoreOf(record)} compact />
                    <span className="records-row-body">
                      <strong>{titleText(record)}</strong>
                      <span className="muted">{rowLine(record)}</span>
                    </span>
                    <span className="tag">{statusText(record)}</span>
                    <Icon name="chevronRight" size={18} className="records-row-chevron" />
                  </button>
                </li>
              ))}
            </ul>
            <Pager page={shownPage} total={records.length} pageSize={RECORDS_PAGE_SIZE} onPage={setPage} />
          </>
        )}
      </div>
      {open && (
        <ReviewDialog
          record={open}
          deleting={deletion.running !== null}
          exporting={exporter.running !== null}
          exportNote={exportNote}
          onDelete={() => void remove(open)}
          onExport={() => void exportReview(open)}
          onClose={() => openReview(null)}
        />
      )}
    </div>
  );
}
