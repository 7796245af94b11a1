import type { ReactNode } from 'react';
import { DRAG_REGION_ATTRIBUTE } from './dragRegion';
import { Icon } from './icons';

interface TopBarProps {
  title: string;
  search: ReactNode;
  unreadDot: boolean;
  onToggleSidebar: () => void;
  onOpenNotices: () => void;
}

export function TopBar({ title, search, unreadDot, onToggleSidebar, onOpenNotices }: TopBarProps) {
  return (
    <header className="top-bar" {...{ [DRAG_REGION_ATTRIBUTE]: '' }}>
      <button type="button" className="icon-button" title="折叠侧边栏" aria-label="折叠侧边栏" onClick={onToggleSidebar}>
        <Icon name="menu" size={20} />
      </button>
      <div className="top-bar-title">
        {title !== '' && <h1>{title}</h1>}
        <span>Lumora桌面端</span>
      </div>
      <div className="top-bar-actions">
        {search}
        <button type="button" className="icon-button notice-button" title="通知中心" aria-label="通知中心" onClick={onOpenNotices}>
          <Icon name="bell" size={20} />
          {unreadDot && <span className="notice-dot" data-testid="notice-dot" />}
        </button>
      </div>
    </header>
  );
}
