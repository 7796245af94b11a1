import { useCallback, useEffect, useState } from 'react';
import { pickResumeFile } from '../../core/host/bridge';
import type { PageContext } from '../shell/pageContext';
import type { ResumeRecord } from './resume';
import { ResumeFileCard } from './ResumeFileCard';
import { sendResumeFile } from './resumeIntake';
import { preloadPdfReader } from './pdf/pdfReader';
import { PENDING_TEXT_POLL_MS, hasFile, isPdfResume, textPending } from './resumeRules';
import { fetchNewestResumeText } from './resumeService';
import { ResumePreview } from './ResumePreview';
import { ResumeServices } from './ResumeServices';
import { fillStoredProfile } from './editor/pageSmartFill';
import { ResumeEditor } from './editor/ResumeEditor';
import { ResumeAnalysisEntry } from './analysis/ResumeAnalysisEntry';
import { OptimizationForm } from './optimization/OptimizationForm';
import './resume.css';

/**
 * One busy flag for the upload, the smart fill and the analysis. Counted, because an upload may
 * start while another piece of work still runs.
 */
function useBusy() {
  const [count, setCount] = useState(0);
  const run = useCallback(async <T,>(work: () => Promise<T>): Promise<T> => {
    setCount((n) => n + 1);
    try {
      return await work();
    } finally {
      setCount((n) => n - 1);
    }
  }, []);
  return { busy: count > 0, run };
}

type Overlay = 'none' | 'preview' | 'optimization';

export function ResumePage({ resumes, reload, fail, notify, go }: PageContext) {
  const resume = resumes[0] as ResumeRecord | undefined;
  const { busy, run } = useBusy();
  const [overlay, setOverlay] = useState<Overlay>('none');
  // Raised after each smart fill on this page: the embedded editor is rebuilt from the reloaded record.
  const [fillCount, setFillCount] = useState(0);
  const editorKey = `${resume ? String(resume.id) : 'online'}#${fillCount}`;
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
      void fetchNewestResumeText().then(async (text) => {
        if (text.ok && !text.value.includes('等待OCR')) await reload();
      }).finally(() => { asking = false; });
    }, PENDING_TEXT_POLL_MS);
    return () => clearInterval(timer);
  }, [reading, reload]);

  const upload = async () => {
    const picked = await pickResumeFile();
    if (!picked.ok) return fail(picked.error);
    const file = picked.value;
    if (!file) return;
    await run(async () => {
      const sent = await sendResumeFile(file);
      if (!sent.ok) return fail(sent.error);
      await reload();
    });
  };

  // Replaces the stored profile with what the service read from the file, then rebuilds the editor.
  const smartFill = async () => {
    if (!resume) return;
    await run(async () => {
      const filled = await fillStoredProfile(resume, reload);
      if (!filled.ok) return fail(filled.error);
      setFillCount((n) => n + 1);
    });
  };

  return (
    <div className="resume-page">
      <header className="resume-header">
        <div>
          <h2>我的简历</h2>
          <p className="muted">上传现有文件或直接维护在线简历，仅保留最新一份</p>
        </div>
        <button type="button" className="resume-link-button" onClick={() => setOverlay('optimization')}>人工优化简历</button>
      </header>

      <div className="resume-panels">
        <ResumeFileCard
          resume={resume} busy={busy} reading={reading}
          onPreview={() => setOverlay('preview')}
          onSmartFill={() => void smartFill()}
          onUpload={() => void upload()}
        />
        <ResumeServices
          onMatch={() => go('match')}
          analysisEntry={<ResumeAnalysisEntry resumes={resumes} reload={reload} fail={fail} busy={busy} runBusy={run} />}
        />
      </div>

      <ResumeEditor key={editorKey} embedded resumes={resumes} reload={reload} fail={fail} go={go} />

      {busy && (
        <div className="resume-busy" role="status">
          <span className="resume-busy-spinner" aria-hidden="true" />正在处理简历…
        </div>
      )}

      {overlay === 'preview' && resume && hasFile(resume) && (
        <ResumePreview record={resume} onClose={() => setOverlay('none')} />
      )}
      {overlay === 'optimization' && <OptimizationForm onClose={() => setOverlay('none')} fail={fail} notify={notify} />}
    </div>
  );
}
