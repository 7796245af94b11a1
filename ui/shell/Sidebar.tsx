import { DRAG_REGION_ATTRIBUTE } from './dragRegion';
import { Icon } from '../../core/display/icons';
import { NAV_ENTRIES } from './navigation';
// The mark drawn at 56 and 36 px: a 1024 px original cost the first screen a large decode and scale.
import logoUrl from './assets/logo-mark.png';

interface SidebarProps {
  collapsed: boolean;
  currentPage: string;
  onGo: (key: string) => void;
  onSignOut: () => void;
}

export function Sidebar({ collapsed, currentPage, onGo, onSignOut }: SidebarProps) {
  return (
    <aside id="sidebar" className={collapsed ? 'sidebar sidebar-collapsed' : 'sidebar'}>
      <div className="sidebar-drag-strip" {...{ [DRAG_REGION_ATTRIBUTE]: '' }} />
      <div className="sidebar-brand">
        <img src={logoUrl} alt="Lumora" width={36} height={36} />
        {!collapsed && (
          <div className="sidebar-brand-text">
            <strong>Lumora</strong>
            <span>版本号V1.1</span>
          </div>
        )}
      </div>
      <nav className="sidebar-nav" aria-label="页面导航">
        {NAV_ENTRIES.map((entry) => (
          <button
            key={entry.key}
            type="button"
            title={entry.label}
            aria-label={entry.label}
            className={entry.key === currentPage ? 'nav-button nav-button-active' : 'nav-button'}
            aria-current={entry.key === currentPage ? 'page' : undefined}
            onClick={() => onGo(entry.key)}
          >
            <Icon name={entry.icon} size={19} />
            {!collapsed && <span>{entry.label}</span>}
          </button>
        ))}
      </nav>
      <div className="sidebar-footer">
        <button type="button" className="nav-button" title="设置" aria-label="设置" onClick={() => onGo('profile')}>
          <Icon name="gear" size={19} />
          {!collapsed && <span>设置</span>}
        </button>
        <button type="button" className="nav-button" title="退出登录" aria-label="退出登录" onClick={onSignOut}>
          <Icon name="logout" size={19} />
          {!collapsed && <span>退出登录</span>}
        </button>
      </div>
    </aside>
  );
}
