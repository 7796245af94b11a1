import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { useMemo, useState } from 'react';
import { EmptyView, PanelTitle, Pager, pageItems } from '../../../core/display';
import { Icon } from '../../../core/display/icons';
import type { PageContext } from '../../../core/page/pageContext';
import { readSelectedJob } from '../../../core/jobs/selectedJob';
import {
  CATEGORIES,
  COUNT_CHOICES,
  DEFAULT_COUNT,
  FILTERS,
  QUESTION_PAGE_SIZE,
  SORTS,
  type CategoryCode,
  type FilterKey,
  type Question,
  type SortKey,
} from './question';
import {
  firstPositionOfPage,
  JOB_REQUIRED,
  positionLabel,
  shownPage,
  statusLine,
  visibleQuestions,
} from './questionRules';
import { generateQuestions } from './questionsService';
import { QuestionForm } from './QuestionForm';
import { PracticeDialog } from './PracticeDialog';
import './questions.css';

export function QuestionsPage({ jobs, questions, reload, fail }: PageContext) {
  // '' is "全部岗位"; once the user picks an entry, the page stops following the job list.
  const [jobId, setJobId] = useState(() => readSelectedJob(jobs));
  const [jobTouched, setJobTouched] = useState(false);
  const [category, setCategory] = useState<CategoryCode>('predicted');
  const [count, setCount] = useState(DEFAULT_COUNT);
  const [filter, setFilter] = useState<FilterKey>('all');
  const [sort, setSort] = useState<SortKey>('newest');
  const [page, setPage] = useState(1);
  const { running: generating, run } = useInFlight();
  const [formOpen, setFormOpen] = useState(false);
  const [practising, setPractising] = useState<Question | null>(null);

  if (!jobTouched && jobId === '' && jobs.length > 0) setJobId(String(jobs[0]!.id));

  const shown = useMemo(
    () => visibleQuestions(questions as Question[], jobId, filter, sort),
    [questions, jobId, filter, sort],
  );
  const current = shownPage(page, shown.length);
  const rows = pageItems(shown, current, QUESTION_PAGE_SIZE);
  const firstPosition = firstPositionOfPage(current);

  // The page returns to 1 when the choice changes, not when the list reloads.
  const choose =
    <T,>(set: (value: T) => void) =>
    (value: T) => {
      set(value);
      setPage(1);
    };
  const chooseJob = choose((value: string) => {
    setJobTouched(true);
    setJobId(value);
  });

  const generate = () =>
    run('run', async () => {
      const job = jobs.find((candidate) => String(candidate.id) === jobId);
      if (!job) {
        fail(JOB_REQUIRED);
        return;
      }
      const result = await generateQuestions(job.id, category, count);
      if (result.ok) await reload();
      else fail(result.error);
    });

  const toolbar = (
    <div className="questions-toolbar">
      <select
        className="text-control"
        aria-label="目标岗位"
        value={jobId}
        onChange={(event) => chooseJob(event.target.value)}
      >
        <option value="">全部岗位</option>
        {jobs.map((job) => (
          <option key={String(job.id)} value={String(job.id)}>
            {String(job.title ?? '')}
          </option>
        ))}
      </select>
      <button type="button" className="btn-secondary" onClick={() => setFormOpen(true)}>
        <Icon name="plus" size={15} />
        自己出题
      </button>
      <select
        className="text-control"
        aria-label="题目类型"
        value={category}
        onChange={(event) => setCategory(event.target.value as CategoryCode)}
      >
        {CATEGORIES.map((entry) => (
          <option key={entry.code} value={entry.code}>
            {entry.label}
          </option>
        ))}
      </select>
      <select
        className="text-control"
        aria-label="题目数量"
        value={count}
        onChange={(event) => setCount(Number(event.target.value))}
      >
        {COUNT_CHOICES.map((value) => (
          <option key={value} value={value}>
            {value}
          </option>
        ))}
      </select>
      <button
        type="button"
        className="btn-primary"
        {...guardedPress(false, () => void generate(), generating !== null)}
      >
        <Icon name="sparkle" size={15} />
        {generating ? '生成中' : 'AI 生成'}
      </button>
    </div>
  );

  return (
    <div className="questions-page">
      <div className="panel">
        <PanelTitle title="AI 面试题" subtitle="AI 生成与自主创建的题目统一管理" action={toolbar} />
        <div className="questions-filter-row">
          <select
            className="text-control"
            aria-label="筛选"
            value={filter}
            onChange={(event) => choose(setFilter)(event.target.value as FilterKey)}
          >
            {FILTERS.map((entry) => (
              <option key={entry.key} value={entry.key}>
                {entry.label}
              </option>
            ))}
          </select>
          <select
            className="text-control"
            aria-label="排序"
            value={sort}
            onChange={(event) => choose(setSort)(event.target.value as SortKey)}
          >
            {SORTS.map((entry) => (
              <option key={entry.key} value={entry.key}>
                {entry.label}
              </option>
            ))}
          </select>
          <span className="questions-total">共 {shown.length} 道</span>
        </div>
        {shown.length === 0 ? (
          <EmptyView
            icon={<Icon name="bookCheck" size={26} />}
            title="没有符合条件的题目"
            text="可以自己新建，也可以选择岗位后让 AI 生成"
          />
        ) : (
          <>
            <ul className="questions-list">
              {rows.map((question, index) => (
                <li key={String(question.id)}>
                  <button type="button" className="question-row" onClick={() => setPractising(question)}>
                    <span className="question-number">{positionLabel(firstPosition + index)}</span>
                    <span className="question-body">
                      <strong className="question-content">{String(question.content ?? '')}</strong>
                      <small className="question-status">{statusLine(question)}</small>
                    </span>
                    <Icon name="chevronRight" size={18} className="question-chevron" />
                  </button>
                </li>
              ))}
            </ul>
            <Pager page={current} total={shown.length} pageSize={QUESTION_PAGE_SIZE} onPage={setPage} />
          </>
        )}
      </div>
      {formOpen && (
        <QuestionForm jobs={jobs} startJob={jobId} onClose={() => setFormOpen(false)} reload={reload} fail={fail} />
      )}
      {practising && (
        <PracticeDialog
          key={String(practising.id)}
          question={practising}
          onClose={() => setPractising(null)}
          reload={reload}
        />
      )}
    </div>
  );
}
