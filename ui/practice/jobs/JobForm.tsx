import { useState, type KeyboardEvent, type ReactNode } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { Dialog } from '../../../core/display';
import { showMessage } from '../../../core/host/bridge';
import { Icon } from '../../../core/display/icons';
import { EXPERIENCE_OPTIONS, SALARY_OPTIONS, type Job } from '../../../core/jobs/job';
import {
  EMPTY_FORM,
  formFromJob,
  jdCounter,
  mergeRecognition,
  recognitionBlocker,
  saveBody,
  validateForSave,
  type FieldMessages,
  type JobForm as JobFormState,
} from './jobRules';
import { createJob, recognizeJd, updateJob } from './jobsService';

interface JobFormProps {
  /** The job being edited, or null for a new one. */
  job: Job | null;
  onClose: () => void;
  reload: () => Promise<void>;
}

type Field = keyof JobFormState;

export function JobForm({ job, onClose, reload }: JobFormProps) {
  const [form, setForm] = useState<JobFormState>(() => (job ? formFromJob(job) : EMPTY_FORM));
  const [messages, setMessages] = useState<FieldMessages>({});
  // One guard serves recognition and saving.
  const { running: busy, run } = useInFlight<'recognizing' | 'saving'>();

  const set = (field: Field) => (value: string) => setForm((current) => ({ ...current, [field]: value }));
  // The form stays until a save has ended: a failure must find the typing still there.
  const close = () => {
    if (busy !== 'saving') onClose();
  };

  const saveJob = () =>
    run('saving', async () => {
      const found = validateForSave(form);
      setMessages(found);
      if (Object.keys(found).length > 0) return;
      const body = saveBody(form);
      const result = job ? await updateJob(String(job.id), body) : await createJob(body);
      if (result.ok) {
        onClose();
        await reload();
      } else {
        await showMessage(result.error);
      }
    });

  const recognize = () =>
    run('recognizing', async () => {
      const blocker = recognitionBlocker(form.jd_text);
      if (blocker !== null) {
        setMessages({ jd_text: blocker });
        return;
      }
      const result = await recognizeJd(form.jd_text);
      if (result.ok) {
        setForm((current) => mergeRecognition(current, result.value));
        setMessages({});
      } else {
        await showMessage(result.error);
      }
    });

  const saveOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.nativeEvent.isComposing) void saveJob();
  };

  const field = (name: Field, label: ReactNode, control: ReactNode, wide = false, note?: ReactNode) => (
    <label className={`job-field${wide ? ' job-field-wide' : ''}${messages[name] ? ' job-field-invalid' : ''}`}>
      <span className="job-field-label">{label}</span>
      {control}
      {messages[name] && <small className="job-field-message">{messages[name]}</small>}
      {note}
    </label>
  );
  const counter = jdCounter(form.jd_text);
  const line = (name: Field, placeholder: string) => (
    <input
      className="text-control"
      type="text"
      value={form[name]}
      placeholder={placeholder}
      aria-invalid={messages[name] ? true : undefined}
      onChange={(event) => set(name)(event.target.value)}
      onKeyDown={saveOnEnter}
    />
  );
  const area = (name: Field, rows: number, placeholder?: string) => (
    <textarea
      className="text-control"
      rows={rows}
      value={form[name]}
      placeholder={placeholder}
      aria-invalid={messages[name] ? true : undefined}
      onChange={(event) => set(name)(event.target.value)}
    />
  );
  const choice = (name: 'salary' | 'experience', first: string, options: readonly string[]) => (
    <select className="text-control" value={form[name]} onChange={(event) => set(name)(event.target.value)}>
      <option value="">{first}</option>
      {options.map((option) => (
        <option key={option} value={option}>
          {option}
        </option>
      ))}
    </select>
  );
  const required = (label: string) => (
    <>
      {label}
      <em className="job-field-required">*</em>
    </>
  );

  return (
    <Dialog title={job ? '编辑目标岗位' : '新建目标岗位'} onClose={close} className="job-form-dialog">
      <div className="job-form-grid">
        {field('title', required('岗位名称'), line('title', '例如：高级产品经理'), true)}
        {field('company', '公司名称', line('company', '请输入公司名称'))}
        {field('education', '学历要求', line('education', '例如：本科及以上'))}
        {field('salary', '薪资范围', choice('salary', '请选择薪资范围', SALARY_OPTIONS))}
        {field('experience', '经验要求', choice('experience', '请选择经验要求', EXPERIENCE_OPTIONS))}
        {job && field('ai_description', '岗位描述', area('ai_description', 4), true)}
        {job && field('responsibilities', '岗位职责', area('responsibilities', 6))}
        {job && field('requirements', '任职要求', area('requirements', 6))}
        {job && field('skills', '技能关键词', area('skills', 3, '使用逗号、顿号或换行分隔'), true)}
        {field(
          'jd_text',
          required('完整岗位 JD'),
          area('jd_text', 10, '粘贴岗位职责、任职要求、技能要求等完整 JD 内容…'),
          true,
          <small className={`job-field-counter${counter.over ? ' job-field-counter-over' : ''}`}>{counter.text}</small>,
        )}
      </div>
      <div className="job-form-actions">
        <button
          type="button"
          className="btn-secondary"
          {...guardedPress(busy !== null, () => void recognize(), busy === 'recognizing')}
        >
          <Icon name="sparkle" size={15} />
          {busy === 'recognizing' ? '整理中…' : 'AI 智能整理'}
        </button>
        <span className="job-form-spacer" />
        <button type="button" className="btn-secondary" disabled={busy === 'saving'} onClick={close}>
          取消
        </button>
        <button
          type="button"
          className="btn-primary"
          {...guardedPress(busy !== null, () => void saveJob(), busy === 'saving')}
        >
          {busy === 'saving' ? '处理中…' : '保存岗位'}
        </button>
      </div>
    </Dialog>
  );
}
