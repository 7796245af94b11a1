import { useId, useState, type KeyboardEvent } from 'react';
import { shortDateTime } from '../../core/display';
import { Icon } from '../../core/display/icons';
import type { DataLists } from '../../core/records/records';
import { nextActiveRow, searchKey, searchRows } from './searchRules';
import { NO_DRAG_ATTRIBUTE } from './dragRegion';

interface GlobalSearchProps {
  text: string;
  onText: (text: string) => void;
  lists: Pick<DataLists, 'jobs' | 'questions' | 'interviews'>;
  onGo: (key: string) => void;
  /** Escape on an empty field: the narrow window's pop-up closes. */
  onDismiss?: () => void;
  autoFocus?: boolean;
}

/** A combobox: typing filters, the arrows pick a result, Enter opens it, Escape clears. */
export function GlobalSearch({ text, onText, lists, onGo, onDismiss, autoFocus }: GlobalSearchProps) {
  const listId = useId();
  const [active, setActive] = useState(-1);
  const key = searchKey(text);
  const rows = key === '' ? [] : searchRows(key, lists, shortDateTime);
  const shown = Math.min(active, rows.length - 1);
  const optionId = (index: number) => `${listId}-${index}`;

  const choose = (index: number) => {
    const row = rows[index];
    if (!row) return;
    onGo(row.target);
    onText('');
    setActive(-1);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Escape') {
      event.preventDefault();
      if (text !== '') {
        onText('');
        setActive(-1);
      } else {
        onDismiss?.();
      }
      return;
    }
    if (event.key === 'Enter') {
      if (shown >= 0) {
        event.preventDefault();
        choose(shown);
      }
      return;
    }
    if (['ArrowDown', 'ArrowUp'].includes(event.key) || (shown >= 0 && ['Home', 'End'].includes(event.key))) {
      event.preventDefault();
      setActive(nextActiveRow(shown, event.key, rows.length));
    }
  };

  const expanded = key !== '';
  return (
    <div className="global-search" {...{ [NO_DRAG_ATTRIBUTE]: '' }}>
      <div className="global-search-field">
        <Icon name="search" size={16} />
        <input
          type="text"
          placeholder="搜索岗位、题目或记录"
          value={text}
          aria-label="全局搜索"
          autoFocus={autoFocus}
          role="combobox"
          aria-autocomplete="list"
          aria-expanded={expanded}
          aria-controls={rows.length > 0 ? listId : undefined}
          aria-activedescendant={shown >= 0 ? optionId(shown) : undefined}
          onChange={(event) => {
            onText(event.target.value);
            setActive(-1);
          }}
          onKeyDown={onKeyDown}
        />
        {text !== '' && (
          <button type="button" className="global-search-clear" aria-label="清空搜索" onClick={() => onText('')}>
            ×
          </button>
        )}
      </div>
      {expanded && (
        <div className="global-search-results">
          {rows.length === 0 ? (
            <p className="global-search-empty" role="status">
              没有找到相关真实数据
            </p>
          ) : (
            <ul id={listId} role="listbox" aria-label="搜索结果" className="global-search-list">
              {rows.map((row, index) => (
                <li
                  key={index}
                  id={optionId(index)}
                  role="option"
                  aria-selected={index === shown}
                  className={index === shown ? 'global-search-row global-search-row-active' : 'global-search-row'}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => choose(index)}
                >
                  <span className="global-search-kind">{row.kind}</span>
                  <span className="global-search-text">
                    <strong>{row.title}</strong>
                    <small>{row.detail}</small>
                  </span>
                  <Icon name="arrowRight" size={15} />
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
    </div>
  );
}
