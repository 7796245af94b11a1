import { useEffect, useState } from 'react';
import { LoadingView, PanelTitle, StatCard, TrendChart, sourceLabel } from '../../../core/display';
import type { PageContext } from '../../../core/page/pageContext';
import type { UsageRecord } from './usage';
import { barPercents, fallbackUsage, itemValueText, readUsage, usageCards } from './usageRules';
import { fetchOwnRecords, fetchUsage } from './usageService';
import './usage.css';

/** AI consumption by day and by feature; built from the user's own records when the service has no figures. */
export function UsagePage(_context: PageContext) {
  const [usage, setUsage] = useState<UsageRecord | null>(null);
  const [fallback, setFallback] = useState(false);

  useEffect(() => {
    // Answers that arrive after the page was left are dropped.
    let left = false;
    void (async () => {
      const answer = await fetchUsage();
      if (left) return;
      if (answer.ok) {
        setUsage(readUsage(answer.value));
        return;
      }
      const own = await fetchOwnRecords();
      if (left || !own.ok) return; // no figures at all: the loading view stays
      setUsage(fallbackUsage(own.value.analyses, own.value.interviews, own.value.questions));
      setFallback(true);
    })();
    return () => {
      left = true;
    };
  }, []);

  return (
    <div className="usage-page">
      <div className="panel">
        <PanelTitle title="用量统计" />
        {usage === null ? <LoadingView /> : <UsageFigures usage={usage} fallback={fallback} />}
      </div>
    </div>
  );
}

function UsageFigures({ usage, fallback }: { usage: UsageRecord; fallback: boolean }) {
  const percents = barPercents(usage.items);
  return (
    <>
      <div className="usage-stats">
        {usageCards(usage, fallback).map((card) => (
          <StatCard key={card.label} label={card.label} value={card.value} />
        ))}
      </div>
      <div className="usage-panels">
        <div className="panel usage-trend">
          <TrendChart days={usage.daily ?? []} />
        </div>
        <div className="panel usage-features">
          <PanelTitle title={fallback ? '真实功能调用分布' : '功能 Token 用量分布'} />
          {usage.items.length === 0 ? (
            <p className="muted-line">暂无 AI 调用记录</p>
          ) : (
            <ul className="column-list usage-bars">
              {usage.items.map((item, i) => (
                <li key={`${item.source}-${i}`}>
                  <span className="usage-bar-label">{sourceLabel(item.source)}</span>
                  <span className="usage-bar-track">
                    <span className="usage-bar-fill" style={{ width: `${percents[i]}%` }} />
                  </span>
                  <span className="usage-bar-value">{itemValueText(item, fallback)}</span>
                </li>
              ))}
            </ul>
          )}
        </div>
      </div>
    </>
  );
}
