import { shortDateTime } from '../../core/display';
import { Icon } from './icons';
import type { DataLists } from './records';
import { searchKey, searchRows } from './searchRules';
import { NO_DRAG_ATTRIBUTE } from './dragRegion';

interface GlobalSearchProps {
  text: string;
  onText: (text: string) => void;
  lists: Pick<DataLists, 'jobs' | 'questions' | 'interviews'>;
  onGo: (key: string) => void;
}

export function GlobalSearch({ text, onText, lists, onGo }: GlobalSearchProps) {
  const key = searchKey(text);
  const rows = key === '' ? [] : searchRows(key, lists, shortDateTime);
  return (
    <div className="global-search" {...{ [NO_DRAG_ATTRIBUTE]: '' }}>
      <div className="global-search-field">
        <Icon name="search" size={16} />
        <input
          type="text" placeholder="搜索岗位、题目或记录" value={text} aria-label="全局搜索"
          onChange={(event) => onText(event.target.value)}
        />
        {text !== '' && (
          <button type="button" className="global-search-clear" aria-label="清空搜索" onClick={() => onText('')}>
            ×
          </button>
        )}
      </div>
      {key !== '' && (
        <div className="global-search-results" role="listbox" aria-label="搜索结果">
          {rows.length === 0 ? (
            <p className="global-search-empty">没有找到相关真实数据</p>
          ) : (
            rows.map((row, index) => (
              <button
                key={index} type="button" role="option" aria-selected="false" className="global-search-row"
                onClick={() => { onGo(row.target); onText(''); }}
              >
                <span className="global-search-kind">{row.kind}</span>
                <span className="global-search-text">
                  <strong>{row.title}</strong>
                  <small>{row.detail}</small>
                </span>
                <Icon name="arrowRight" size={15} />
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
