import { HiddenPageHeading } from '../../../core/display';
import type { PageContext } from '../../../core/page/pageContext';
import { ResumeEditor } from './ResumeEditor';

/** The editor as a page of its own, with the way back to the resume page. */
export function ResumeEditorPage({ resumes, reload, fail, go }: PageContext) {
  return (
    <>
      <HiddenPageHeading>在线编辑简历</HiddenPageHeading>
      <ResumeEditor resumes={resumes} reload={reload} fail={fail} go={go} embedded={false} />
    </>
  );
}
