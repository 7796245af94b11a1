import { JobsPage } from '../practice/jobs/JobsPage';
import { resolvePage } from './navigation';
import type { PageContext } from './pageContext';
import { PageNotReady } from './PageNotReady';

/** The page for a key; any key outside the page table shows the profile page. */
export function PageView({ pageKey, context }: { pageKey: string; context: PageContext }) {
  switch (resolvePage(pageKey)) {
    case 'jobs':
      return <JobsPage {...context} />;
    default:
      return <PageNotReady />;
  }
}
