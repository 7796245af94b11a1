import { Icon } from './icons';

export function Toast({ text, onReload, onClose }: { text: string; onReload: () => void; onClose: () => void }) {
  return (
    <div className="toast" role="alert">
      <Icon name="alert" size={16} />
      <span className="toast-text">{text}</span>
      <button type="button" className="btn-secondary toast-reload" onClick={onReload}>重新加载</button>
      <button type="button" className="toast-close" aria-label="关闭提示" onClick={onClose}>×</button>
    </div>
  );
}
