import { useSyncExternalStore } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { confirmBox } from '../../../core/host/bridge';
import { useLatest } from '../../../core/hooks/useLatest';
import { Icon } from '../../../core/display/icons';
import type { ResumeRecord } from '../../../core/records/records';
import {
  EMPTY_REPORT,
  entryCaption,
  hasEnoughContent,
  NO_CONTENT,
  profileText,
  readResumeReport,
} from './analysisRules';
import { analyzeProfileText, fetchLatestReport, fetchResumes } from './analysisService';
import { resumeAnalysisGate } from './gateRules';
import { heldReport, holdReport, subscribeHeldReport } from './reportHolder';
import { ResumeReportWindow } from './ResumeReportWindow';
import { storedCompleteness } from './storedCompleteness';
import './analysis.css';

export interface ResumeAnalysisEntryProps {
  resumes: readonly ResumeRecord[];
  reload: () => Promise<void>;
  fail: (text: string) => void;
  /** The resume page's busy flag, shared with upload and smart fill, and the runner that holds it. */
  busy: boolean;
  /** Runs the work under the page's guard; false when other work held it. */
  runBusy: (work: () => Promise<unknown>) => Promise<boolean>;
  /** The embedded editor, scrolled to when the resume is too thin to analyse. */
  editorElement?: () => HTMLElement | null;
}

const embeddedEditor = () => document.querySelector<HTMLElement>('.resume-editor-embedded');

const EDITOR_SCROLL_DELAY_MS = 80;

/** The services panel's entry "AI 分析简历" and the report window it opens. */
export function ResumeAnalysisEntry({
  resumes,
  reload,
  fail,
  busy,
  runBusy,
  editorElement = embeddedEditor,
}: ResumeAnalysisEntryProps) {
  // Opening the entry and "再次分析" are held from the first press, through the questions asked,
  // until the analysis has ended: a double press asks once and analyses once.
  const guard = useInFlight<'reading' | 'again'>();
  const reading = guard.running === 'reading';
  const report = useSyncExternalStore(subscribeHeldReport, heldReport);
  // Gates read the lists of the latest reload even when a flow started before it.
  const latestResumes = useLatest(resumes);

  const analyseAnew = async () => {
    const gate = resumeAnalysisGate(storedCompleteness(latestResumes.current));
    if (gate.kind === 'refuse') {
      if (await confirmBox(gate.question)) {
        window.setTimeout(
          () => editorElement()?.scrollIntoView({ behavior: 'smooth', block: 'start' }),
          EDITOR_SCROLL_DELAY_MS,
        );
      }
      return;
    }
    if (gate.kind === 'confirm' && !(await confirmBox(gate.question))) return;

    await runBusy(async () => {
      const listed = await fetchResumes();
      if (!listed.ok) return fail(listed.error);
      const text = profileText(Array.isArray(listed.value) ? listed.value : []);
      if (!hasEnoughContent(text)) return fail(NO_CONTENT);
      const answer = await analyzeProfileText(text);
      if (!answer.ok) return fail(answer.error);
      holdReport(readResumeReport(answer.value) ?? EMPTY_REPORT);
      await reload();
    });
  };

  const open = () =>
    guard.run('reading', async () => {
      const latest = await fetchLatestReport();
      if (!latest.ok) return fail(latest.error);
      const stored = readResumeReport(latest.value);
      if (stored) holdReport(stored);
      else await analyseAnew();
    });

  return (
    <>
      {/* The resume page's entry style, so both entries of the services panel look alike. */}
      <button
        type="button"
        className="resume-service-entry"
        {...guardedPress(busy || guard.running === 'again', () => void open(), reading)}
      >
        <span className="resume-service-text">
          <strong>{entryCaption(reading, busy)}</strong>
          <small>结构、关键词与优化建议</small>
        </span>
        <Icon name="chevronRight" size={18} />
      </button>
      {report && (
        <ResumeReportWindow
          report={report}
          busy={busy}
          onClose={() => holdReport(null)}
          onAnalyseAgain={() => void guard.run('again', analyseAnew)}
        />
      )}
    </>
  );
}
