import { guardedPress } from '../../../core/actions/useInFlight';
import { Dialog } from '../../../core/display';

export interface EndDialogProps {
  busy: boolean;
  /** Whether finishing must wait (busy, except for an interviewer turn that finishing stops). */
  finishBlocked: boolean;
  onFinish: () => void;
  onContinue: () => void;
  onDelete: () => void;
}

export function EndDialog({ busy, finishBlocked, onFinish, onContinue, onDelete }: EndDialogProps) {
  return (
    <Dialog title="结束本次模拟面试？" onClose={onContinue} className="interview-end-dialog">
      <div className="dialog-actions interview-end-actions">
        <button type="button" className="btn-primary" {...guardedPress(finishBlocked, onFinish)}>
          结束并生成复盘
        </button>
        <button type="button" className="btn-secondary" onClick={onContinue}>
          继续面试
        </button>
        <button type="button" className="btn-danger" {...guardedPress(busy, onDelete)}>
          删除此次面试
        </button>
      </div>
    </Dialog>
  );
}
