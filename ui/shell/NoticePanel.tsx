import { EmptyView } from '../../core/display';
import { Icon } from './icons';
import type { NoticeRecord } from './records';

/** The notice centre's frame; its list and detail views come with their own page work. */
export function NoticePanel({ notices, onClose }: { notices: readonly NoticeRecord[]; onClose: () => void }) {
  const unread = notices.filter((notice) => notice.is_read === false).length;
  return (
    <aside className="notice-panel" aria-label="通知中心">
      <div className="notice-panel-header">
        <div>
          <h2>通知中心</h2>
          <span>{unread} 条未读</span>
        </div>
        <button type="button" className="dialog-close" aria-label="关闭通知中心" onClick={onClose}>×</button>
      </div>
      <EmptyView icon={<Icon name="bell" size={24} />} title="通知中心暂未开放" text="该功能正在建设中，敬请期待" />
    </aside>
  );
}
