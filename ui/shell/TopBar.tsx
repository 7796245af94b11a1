import type { ReactNode } from 'react';
import { PAGE_HEADING_ATTRIBUTE } from '../../core/display';
import { DRAG_REGION_ATTRIBUTE } from './dragRegion';
import { Icon } from '../../core/display/icons';
import { noticeButtonName } from './notices/noticeRules';

interface TopBarProps {
  title: string;
  search: ReactNode;
  unreadDot: boolean;
  unread: number;
  sidebarCollapsed: boolean;
  onToggleSidebar: () => void;
  onOpenNotices: () => void;
}

export function TopBar({
  title,
  search,
  unreadDot,
  unread,
  sidebarCollapsed,
  onToggleSidebar,
  onOpenNotices,
}: TopBarProps) {
  const bellName = noticeButtonName(unreadDot, unread);
  return (
    <header className="top-bar" {...{ [DRAG_REGION_ATTRIBUTE]: '' }}>
      <button
        type="button"
        className="icon-button"
        title="折叠侧边栏"
        aria-label="折叠侧边栏"
        aria-expanded={!sidebarCollapsed}
        aria-controls="sidebar"
        onClick={onToggleSidebar}
      >
        <Icon name="menu" size={20} />
      </button>
      <div className="top-bar-title">
        {title !== '' && (
          <h1 tabIndex={-1} {...{ [PAGE_HEADING_ATTRIBUTE]: '' }}>
            {title}
          </h1>
        )}
        <span>Lumora桌面端</span>
      </div>
      <div className="top-bar-actions">
        {search}
        <button
          type="button"
          className="icon-button notice-button notice-opener"
          title={bellName}
          aria-label={bellName}
          onClick={onOpenNotices}
        >
          <Icon name="bell" size={20} />
          {unreadDot && <span className="notice-dot" data-testid="notice-dot" />}
        </button>
      </div>
    </header>
  );
}
