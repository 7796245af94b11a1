import { useEffect, useRef, useState } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { EmptyView } from '../../../core/display';
import { showMessage } from '../../../core/host/bridge';
import { Icon } from '../../../core/display/icons';
import type { Notice } from './notice';
import { noticeContent, noticeDate, noticeTitle, noticeType, unreadCount } from './noticeRules';
import { deleteNotice, fetchNotice } from './noticesService';
import './notices.css';

export interface NoticeCentreProps {
  notices: readonly Notice[];
  onClose: () => void;
  /** The shell's data reload: the marks and the count follow the service's read state. */
  reload: () => Promise<void>;
}

/** The side panel of notices: the list, or one notice in full. Closing forgets the open notice. */
export function NoticeCentre({ notices, onClose, reload }: NoticeCentreProps) {
  const [shown, setShown] = useState<Notice | null>(null);
  const panel = useRef<HTMLElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  const detailHeading = useRef<HTMLHeadingElement>(null);

  // Focus moves into the panel when it opens and back to the bell when it closes. The panel does
  // not hold focus: the rest of the window stays usable while it is open.
  useEffect(() => {
    const opener = document.activeElement;
    const panelElement = panel.current;
    heading.current?.focus();
    return () => {
      const focusInside = panelElement?.contains(document.activeElement) || document.activeElement === document.body;
      const bell =
        opener instanceof HTMLElement && opener.isConnected
          ? opener
          : document.querySelector<HTMLElement>('.notice-opener');
      if (focusInside) bell?.focus();
    };
  }, []);

  // The detail and the list replace each other: focus follows to the new view's heading.
  const shownId = shown ? String(shown.id) : '';
  const viewChanged = useRef(false);
  useEffect(() => {
    if (!viewChanged.current) {
      viewChanged.current = true;
      return;
    }
    (shownId !== '' ? detailHeading.current : heading.current)?.focus();
  }, [shownId]);

  // One guard for opening and deleting: a second press (or a press on the other) waits its turn.
  const { running, run } = useInFlight<'open' | 'remove'>();
  const busy = running !== null;

  const open = (notice: Notice) =>
    run('open', async () => {
      const result = await fetchNotice(String(notice.id));
      if (!result.ok) {
        await showMessage(result.error);
        return;
      }
      setShown(result.value && typeof result.value === 'object' ? result.value : notice);
      await reload();
    });

  const remove = (notice: Notice) =>
    run('remove', async () => {
      const result = await deleteNotice(String(notice.id));
      if (!result.ok) {
        // The detail stays open so the user can try again.
        await showMessage(result.error);
        return;
      }
      setShown(null);
      await reload();
    });

  return (
    <aside
      ref={panel}
      className="notice-panel"
      aria-label="通知中心"
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        onClose();
      }}
    >
      <div className="notice-panel-header">
        <div>
          <h2 ref={heading} tabIndex={-1}>
            通知中心
          </h2>
          <span>{unreadCount(notices)} 条未读</span>
        </div>
        <button type="button" className="dialog-close" aria-label="关闭通知中心" onClick={onClose}>
          ×
        </button>
      </div>
      <div className="notice-panel-body">
        {shown ? (
          <article className="notice-detail">
            <button type="button" className="notice-back" onClick={() => setShown(null)}>
              ← 返回通知列表
            </button>
            {noticeType(shown) !== '' && <span className="tag">{noticeType(shown)}</span>}
            <h3 ref={detailHeading} tabIndex={-1}>
              {noticeTitle(shown)}
            </h3>
            <p className="muted notice-detail-date">{noticeDate(shown)}</p>
            <p className="notice-detail-content">{noticeContent(shown)}</p>
            <button
              type="button"
              className="btn-danger notice-delete"
              {...guardedPress(busy, () => void remove(shown), running === 'remove')}
            >
              <Icon name="trash" size={16} />
              删除通知
            </button>
          </article>
        ) : notices.length === 0 ? (
          <EmptyView icon={<Icon name="bell" size={24} />} title="暂无通知" text="管理员通知会显示在这里" />
        ) : (
          <ul className="notice-list">
            {notices.map((notice) => (
              <li key={String(notice.id)}>
                <button type="button" className="notice-row" onClick={() => void open(notice)}>
                  <span
                    className={notice.is_read === false ? 'notice-row-dot notice-row-dot-unread' : 'notice-row-dot'}
                    aria-hidden="true"
                  />
                  <span className="notice-row-body">
                    <strong>
                      {notice.is_read === false && <span className="notice-row-unread">未读</span>}
                      {noticeTitle(notice)}
                    </strong>
                    <span className="notice-row-content">{noticeContent(notice)}</span>
                    <small className="muted">{noticeDate(notice)}</small>
                  </span>
                  <Icon name="chevronRight" size={16} className="notice-row-arrow" />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </aside>
  );
}
