import { useCallback, useEffect, useState } from 'react';
import { useInFlight } from '../../core/actions/useInFlight';
import { pickResumeFile } from '../../core/host/bridge';
import type { PageContext } from '../../core/page/pageContext';
import type { ResumeRecord } from './resume';
import { ResumeFileCard } from './ResumeFileCard';
import { sendResumeFile } from './resumeIntake';
import { preloadPdfReader } from './pdf/pdfReader';
import { PENDING_TEXT_POLL_MS, hasFile, isPdfResume, textPending } from './resumeRules';
import { fetchNewestResumeText } from './resumeService';
import { ResumePreview } from './ResumePreview';
import { ResumeServices } from './ResumeServices';
import { fillStoredProfile } from './editor/pageSmartFill';
import { profileSaver } from './editor/profileSaver';
import { ResumeEditor } from './editor/ResumeEditor';
import { ResumeAnalysisEntry } from './analysis/ResumeAnalysisEntry';
import { OptimizationForm } from './optimization/OptimizationForm';
import './resume.css';

/**
 * A number raised whenever the embedded editor must be rebuilt for another record (a file uploaded
 * in place of the resume). The record the editor's own first save created is not another record:
 * rebuilding for it would take the focus and an open AI suggestion away while the form stays as is.
 */
function useEditorBuild(resume: ResumeRecord | undefined): number {
  const id = resume ? String(resume.id) : '';
  const [shown, setShown] = useState({ id, build: 0 });
  if (id === shown.id) return shown.build;
  const build = shown.id === '' && profileSaver.created(id) ? shown.build : shown.build + 1;
  setShown({ id, build });
  return build;
}

type Overlay = 'none' | 'preview' | 'optimization';

export function ResumePage({ resumes, reload, fail, notify, go }: PageContext) {
  const resume = resumes[0] as ResumeRecord | undefined;
  // Fill and analysis share one guard: they must not overlap. The upload has its own, so a newer
  // file can be picked while either runs; the busy box shows while any of them works.
  const { running: working, run: runWork } = useInFlight<'fill' | 'analysis'>();
  const uploading = useInFlight();
  const [sending, setSending] = useState(false);
  const busy = working !== null || sending;
  const [overlay, setOverlay] = useState<Overlay>('none');
  // Raised after each smart fill on this page: the embedded editor is rebuilt from the reloaded record.
  const [fillCount, setFillCount] = useState(0);
  const editorKey = `${useEditorBuild(resume)}#${fillCount}`;
  const pdfOnFile = resume !== undefined && hasFile(resume) && isPdfResume(resume);

  // Preview and smart fill of a PDF both need the reader: have it ready before the first press.
  useEffect(() => {
    if (pdfOnFile) preloadPdfReader();
  }, [pdfOnFile]);

  // A picture or a scan is read in the background: the page looks again until the text is there,
  // so a fill right after needs no manual reload.
  const reading = textPending(resume);
  useEffect(() => {
    if (!reading) return undefined;
    let asking = false;
    const timer = setInterval(() => {
      if (asking) return;
      asking = true;
      void fetchNewestResumeText()
        .then(async (text) => {
          if (text.ok && !text.value.includes('等待OCR')) await reload();
        })
        .finally(() => {
          asking = false;
        });
    }, PENDING_TEXT_POLL_MS);
    return () => clearInterval(timer);
  }, [reading, reload]);

  // Held from the picker on, so a double press opens one picker.
  const upload = () =>
    uploading.run('run', async () => {
      const picked = await pickResumeFile();
      if (!picked.ok) return fail(picked.error);
      const file = picked.value;
      if (!file) return;
      setSending(true);
      try {
        const sent = await sendResumeFile(file);
        if (!sent.ok) return fail(sent.error);
        await reload();
      } finally {
        setSending(false);
      }
    });

  // Replaces the stored profile with what the service read from the file, then rebuilds the editor.
  const smartFill = () =>
    runWork('fill', async () => {
      if (!resume) return;
      const filled = await fillStoredProfile(resume, reload);
      if (!filled.ok) return fail(filled.error);
      setFillCount((n) => n + 1);
    });

  const runAnalysis = useCallback((analysis: () => Promise<unknown>) => runWork('analysis', analysis), [runWork]);

  return (
    <div className="resume-page">
      <header className="resume-header">
        <div>
          <h2>我的简历</h2>
          <p className="muted">上传现有文件或直接维护在线简历，仅保留最新一份</p>
        </div>
        <button type="button" className="resume-link-button" onClick={() => setOverlay('optimization')}>
          人工优化简历
        </button>
      </header>

      <div className="resume-panels">
        <ResumeFileCard
          resume={resume}
          busy={busy}
          filling={working === 'fill'}
          uploading={uploading.running !== null}
          reading={reading}
          onPreview={() => setOverlay('preview')}
          onSmartFill={() => void smartFill()}
          onUpload={() => void upload()}
        />
        <ResumeServices
          onMatch={() => go('match')}
          analysisEntry={
            <ResumeAnalysisEntry resumes={resumes} reload={reload} fail={fail} busy={busy} runBusy={runAnalysis} />
          }
        />
      </div>

      <ResumeEditor key={editorKey} embedded resumes={resumes} reload={reload} fail={fail} go={go} />

      {busy && (
        <div className="resume-busy" role="status">
          <span className="resume-busy-spinner" aria-hidden="true" />
          正在处理简历…
        </div>
      )}

      {overlay === 'preview' && resume && hasFile(resume) && (
        <ResumePreview record={resume} onClose={() => setOverlay('none')} />
      )}
      {overlay === 'optimization' && (
        <OptimizationForm onClose={() => setOverlay('none')} fail={fail} notify={notify} />
      )}
    </div>
  );
}
