import { Dialog } from '../../core/display';

interface LeaveDialogProps {
  leaving: boolean;
  onStay: () => void;
  onLeave: () => void;
}

export function LeaveDialog({ leaving, onStay, onLeave }: LeaveDialogProps) {
  // While the interview is being ended the dialog cannot be dismissed.
  const stay = () => {
    if (!leaving) onStay();
  };
  return (
    <Dialog title="结束当前模拟面试？" onClose={stay} className="leave-dialog">
      <p className="leave-dialog-text">模拟面试正在进行中。前往其他页面会结束本次面试并生成复盘。</p>
      <div className="dialog-actions">
        <button type="button" className="btn-secondary" disabled={leaving} onClick={stay}>
          继续面试
        </button>
        <button type="button" className="btn-danger" disabled={leaving} onClick={onLeave}>
          {leaving ? '正在结束…' : '结束并离开'}
        </button>
      </div>
    </Dialog>
  );
}
