import { useState } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { Dialog } from '../../../core/display';
import type { Job } from '../../../core/jobs/job';
import { CATEGORIES, IMPORTANCE_CHOICES, type Importance } from './question';
import { CONTENT_REQUIRED, type QuestionFormState } from './questionRules';
import { createQuestion } from './questionsService';

interface QuestionFormProps {
  jobs: Job[];
  /** The job chosen on the page, '' for none. */
  startJob: string;
  onClose: () => void;
  reload: () => Promise<void>;
  fail: (text: string) => void;
}

export function QuestionForm({ jobs, startJob, onClose, reload, fail }: QuestionFormProps) {
  const [form, setForm] = useState<QuestionFormState>(() => ({
    job: jobs.some((job) => String(job.id) === startJob) ? startJob : '',
    category: CATEGORIES[0].code,
    importance: 1,
    content: '',
    answer_guide: '',
  }));
  const { running: saving, run } = useInFlight();
  // The toast sits under the dialog's dimmed layer: the form repeats the failure where the user looks.
  const [failure, setFailure] = useState('');
  const report = (text: string) => {
    setFailure(text);
    fail(text);
  };
  const set = <K extends keyof QuestionFormState>(key: K, value: QuestionFormState[K]) =>
    setForm((current) => ({ ...current, [key]: value }));

  const save = () =>
    run('run', async () => {
      if (form.content.trim() === '') {
        report(CONTENT_REQUIRED);
        return;
      }
      // The id goes in the form the service gave it.
      const job = jobs.find((candidate) => String(candidate.id) === form.job)?.id ?? null;
      const result = await createQuestion(form, job);
      if (result.ok) {
        onClose();
        await reload();
      } else {
        report(result.error);
      }
    });

  return (
    <Dialog title="新建面试题" onClose={onClose} className="question-form-dialog">
      <div className="question-form-grid">
        <label className="question-field">
          <span className="question-field-label">所属岗位</span>
          <select className="text-control" value={form.job} onChange={(event) => set('job', event.target.value)}>
            <option value="">通用题目</option>
            {jobs.map((job) => (
              <option key={String(job.id)} value={String(job.id)}>
                {String(job.title ?? '')}
              </option>
            ))}
          </select>
        </label>
        <label className="question-field">
          <span className="question-field-label">题目类型</span>
          <select
            className="text-control"
            value={form.category}
            onChange={(event) => set('category', event.target.value)}
          >
            {CATEGORIES.map((entry) => (
              <option key={entry.code} value={entry.code}>
                {entry.label}
              </option>
            ))}
          </select>
        </label>
        <label className="question-field">
          <span className="question-field-label">重要程度</span>
          <select
            className="text-control"
            value={form.importance}
            onChange={(event) => set('importance', Number(event.target.value) as Importance)}
          >
            {IMPORTANCE_CHOICES.map((entry) => (
              <option key={entry.value} value={entry.value}>
                {entry.label}
              </option>
            ))}
          </select>
        </label>
        <label className="question-field question-field-wide">
          <span className="question-field-label">题目内容</span>
          <textarea
            className="text-control"
            rows={4}
            value={form.content}
            placeholder="请输入你想练习的面试题"
            onChange={(event) => set('content', event.target.value)}
          />
        </label>
        <label className="question-field question-field-wide">
          <span className="question-field-label">参考思路（选填）</span>
          <textarea
            className="text-control"
            rows={5}
            value={form.answer_guide}
            placeholder="可以填写考察点、回答结构或自己的笔记"
            onChange={(event) => set('answer_guide', event.target.value)}
          />
        </label>
      </div>
      <div className="question-form-actions">
        {failure !== '' && (
          <span className="question-form-error" role="status">
            {failure}
          </span>
        )}
        <button type="button" className="btn-secondary" onClick={onClose}>
          取消
        </button>
        <button type="button" className="btn-primary" {...guardedPress(false, () => void save(), saving !== null)}>
          {saving ? '保存中…' : '保存题目'}
        </button>
      </div>
    </Dialog>
  );
}
