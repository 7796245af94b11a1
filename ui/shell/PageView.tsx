import { lazy, Suspense, type ComponentType } from 'react';
import { LoadingView } from '../../core/display';
import { resolvePage, type PageKey } from './navigation';
import type { PageContext } from '../../core/page/pageContext';

/** Pages load on demand so the first screen carries only the shell's own code. */
function page(load: () => Promise<ComponentType<PageContext>>) {
  return lazy(async () => ({ default: await load() }));
}

const PAGES: Record<PageKey, ComponentType<PageContext>> = {
  home: page(() => import('./home/HomePage').then((m) => m.HomePage)),
  records: page(() => import('../interview/records/RecordsPage').then((m) => m.RecordsPage)),
  usage: page(() => import('../account/usage/UsagePage').then((m) => m.UsagePage)),
  profile: page(() => import('../account/profile/ProfilePage').then((m) => m.ProfilePage)),
  jobs: page(() => import('../practice/jobs/JobsPage').then((m) => m.JobsPage)),
  resume: page(() => import('../resume/ResumePage').then((m) => m.ResumePage)),
  match: page(() => import('../resume/match/MatchPage').then((m) => m.MatchPage)),
  questions: page(() => import('../practice/questions/QuestionsPage').then((m) => m.QuestionsPage)),
  smartAnswer: page(() => import('../practice/chat/SmartAnswerPage').then((m) => m.SmartAnswerPage)),
  interview: page(() => import('../interview/run/InterviewPage').then((m) => m.InterviewPage)),
  resumeEditor: page(() => import('../resume/editor/ResumeEditorPage').then((m) => m.ResumeEditorPage)),
};

/** The page for a key; any key outside the page table shows the profile page. */
export function PageView({ pageKey, context }: { pageKey: string; context: PageContext }) {
  const Page = PAGES[resolvePage(pageKey)];
  return (
    <Suspense fallback={<LoadingView />}>
      <Page {...context} />
    </Suspense>
  );
}
