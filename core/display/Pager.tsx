import { DEFAULT_PAGE_SIZE, pageCount } from './pagerRules';

export interface PagerProps {
  /** Counted from 1. */
  page: number;
  total: number;
  pageSize?: number;
  onPage: (page: number) => void;
}

export function Pager({ page, total, pageSize = DEFAULT_PAGE_SIZE, onPage }: PagerProps) {
  const count = pageCount(total, pageSize);
  if (count === 1) return null;
  return (
    <div className="pager">
      <button type="button" className="btn-secondary" disabled={page <= 1} onClick={() => onPage(page - 1)}>
        上一页
      </button>
      <span className="pager-text">
        第 {page} / {count} 页
      </span>
      <button type="button" className="btn-secondary" disabled={page >= count} onClick={() => onPage(page + 1)}>
        下一页
      </button>
    </div>
  );
}
