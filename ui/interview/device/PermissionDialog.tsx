import { Dialog } from '../../../core/display';
import { RoomIcon } from '../run/icons';

export function PermissionDialog({
  text,
  onClose,
  onRetry,
}: {
  text: string;
  onClose: () => void;
  onRetry: () => void;
}) {
  return (
    <Dialog title="需要设备权限" onClose={onClose} className="interview-permission-dialog">
      <div className="interview-permission-icon">
        <RoomIcon name="camera" size={28} />
      </div>
      <p className="interview-permission-text">{text}</p>
      <div className="dialog-actions">
        <button type="button" className="btn-primary" onClick={onRetry}>
          重新申请并检测
        </button>
      </div>
    </Dialog>
  );
}
