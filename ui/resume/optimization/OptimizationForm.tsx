import { useState, type FormEvent, type ReactNode } from 'react';
import { useInFlight } from '../../../core/actions/useInFlight';
import { Dialog } from '../../../core/display';
import { user } from '../../../core/auth/session';
import {
  checkRequest,
  EXPERIENCE_OPTIONS,
  initialRequest,
  LIMITS,
  SERVICE_TYPES,
  SUBMITTED,
  type OptimizationRequest,
  type ServiceTypeKey,
} from './optimizationRules';
import { submitOptimization } from './optimizationService';
import './optimization.css';

interface OptimizationFormProps {
  onClose: () => void;
  /** The shell's toast: failures, drawn inside this window while it is open. */
  fail: (text: string) => void;
  /** The shell's toast for the success message. */
  notify: (text: string) => void;
}

/** "人工优化简历": starts afresh each time it opens; closing discards what was entered. */
export function OptimizationForm({ onClose, fail, notify }: OptimizationFormProps) {
  const [request, setRequest] = useState<OptimizationRequest>(() => initialRequest(user()?.mobile));
  const guard = useInFlight();
  const submitting = guard.running !== null;
  const set = <K extends keyof OptimizationRequest>(key: K, value: OptimizationRequest[K]) =>
    setRequest((current) => ({ ...current, [key]: value }));

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    return guard.run('run', async () => {
      const problem = checkRequest(request);
      if (problem) return fail(problem);
      const result = await submitOptimization(request);
      if (!result.ok) return fail(result.error);
      onClose();
      notify(SUBMITTED);
    });
  };

  const field = (label: string, control: ReactNode, wide = false, required = false) => (
    <label className={wide ? 'optimization-field optimization-wide' : 'optimization-field'}>
      <span className="optimization-label">
        {label}
        {required && (
          <span className="required-mark" aria-hidden="true">
            *
          </span>
        )}
      </span>
      {control}
    </label>
  );

  return (
    <Dialog title="人工优化简历" onClose={onClose} className="optimization-dialog">
      {/* A form, so Enter in a one-line field submits; the text area keeps Enter for new lines. */}
      <form className="optimization-grid" onSubmit={(event) => void submit(event)} noValidate>
        <div className="optimization-wide optimization-intro">
          <strong>专业顾问精细优化</strong>
          <span className="muted">结合目标岗位优化简历结构、表达与核心亮点</span>
        </div>
        {field(
          '服务类型',
          <select
            value={request.service_type}
            onChange={(event) => set('service_type', event.target.value as ServiceTypeKey)}
          >
            {SERVICE_TYPES.map((type) => (
              <option key={type.key} value={type.key}>
                {type.label}
              </option>
            ))}
          </select>,
        )}
        {field(
          '工作经验',
          <select value={request.work_experience} onChange={(event) => set('work_experience', event.target.value)}>
            {EXPERIENCE_OPTIONS.map((option) => (
              <option key={option} value={option}>
                {option}
              </option>
            ))}
          </select>,
        )}
        {field(
          '联系手机号',
          <input
            type="text"
            maxLength={LIMITS.contact_mobile}
            placeholder="请输入便于联系的手机号"
            aria-required="true"
            value={request.contact_mobile}
            onChange={(event) => set('contact_mobile', event.target.value)}
          />,
          false,
          true,
        )}
        {field(
          '联系微信',
          <input
            type="text"
            maxLength={LIMITS.contact_wechat}
            placeholder="请输入微信号"
            aria-required="true"
            value={request.contact_wechat}
            onChange={(event) => set('contact_wechat', event.target.value)}
          />,
          false,
          true,
        )}
        {field(
          '优化需求',
          <>
            <textarea
              rows={6}
              maxLength={LIMITS.requirement}
              placeholder="请描述目标岗位、当前问题和希望重点优化的内容…"
              aria-required="true"
              value={request.requirement}
              onChange={(event) => set('requirement', event.target.value)}
            />
            <small className="optimization-counter">
              {request.requirement.length}/{LIMITS.requirement}
            </small>
          </>,
          true,
          true,
        )}
        <div className="optimization-wide optimization-actions">
          <button type="button" className="btn-secondary" onClick={onClose}>
            取消
          </button>
          <button
            type="submit"
            className="btn-primary"
            aria-disabled={submitting ? true : undefined}
            aria-busy={submitting ? true : undefined}
          >
            {submitting ? '正在提交…' : '提交优化需求'}
          </button>
        </div>
      </form>
    </Dialog>
  );
}
