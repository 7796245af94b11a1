import { EmptyView } from '../../core/display';
import { Icon } from './icons';

/** Shown for pages whose feature has not been built yet; navigation and titles already work. */
export function PageNotReady() {
  return (
    <div className="panel page-not-ready">
      <EmptyView icon={<Icon name="sparkle" size={24} />} title="此页面暂未开放" text="该功能正在建设中，敬请期待" />
    </div>
  );
}
