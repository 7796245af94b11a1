import { useEffect, useState } from 'react';
import { Dialog, LoadingView } from '../../core/display';
import { renderPdfPages } from './pdf/pdfPages';
import { loadResumeBytes } from './pdf/loadResumeBytes';
import { ResumeTexts, type ResumeRecord } from './resume';
import { isPdfResume, previewTitle, resolveFileAddress } from './resumeRules';

interface ShownPage {
  page: number;
  address: string;
}

type PdfView = { state: 'loading'; pages: ShownPage[] } | { state: 'failed'; message: string };

/**
 * The pages of a PDF resume, shown as they are rendered. Each start fetches the file again;
 * whatever arrives after the view closed or after a newer start is dropped.
 */
function PdfPages({ fileUrl }: { fileUrl: string }) {
  const [view, setView] = useState<PdfView>({ state: 'loading', pages: [] });

  useEffect(() => {
    let live = true;
    const addresses: string[] = [];
    void (async () => {
      const bytes = await loadResumeBytes({ file_url: fileUrl });
      if (!live) return;
      if (!bytes.ok) {
        setView({ state: 'failed', message: bytes.error });
        return;
      }
      const rendered = await renderPdfPages(bytes.value, {
        cancelled: () => !live,
        onPage: ({ page, jpeg }) => {
          if (!live) return;
          const address = URL.createObjectURL(jpeg);
          addresses.push(address);
          setView((current) =>
            current.state === 'loading' ? { state: 'loading', pages: [...current.pages, { page, address }] } : current,
          );
        },
      });
      if (live && !rendered.ok) setView({ state: 'failed', message: rendered.error });
    })();
    return () => {
      live = false;
      for (const address of addresses) URL.revokeObjectURL(address);
    };
  }, [fileUrl]);

  if (view.state === 'failed') return <p className="resume-preview-failure">{view.message}</p>;
  // A document that renders no picture at all keeps the loading view.
  if (view.pages.length === 0) return <LoadingView />;
  return (
    <div className="resume-preview-pages">
      {view.pages.map(({ page, address }) => (
        <img key={page} className="resume-preview-page" src={address} alt={`简历第 ${page} 页`} />
      ))}
    </div>
  );
}

/** A picture resume, loaded straight from its address. */
function PicturePreview({ address }: { address: string }) {
  const [failed, setFailed] = useState(false);
  return (
    <div className="resume-preview-picture">
      <img src={address} alt="简历预览" onError={() => setFailed(true)} onLoad={() => setFailed(false)} />
      {failed && <p className="resume-preview-failure">{ResumeTexts.pictureFailed}</p>}
    </div>
  );
}

export function ResumePreview({ record, onClose }: { record: ResumeRecord; onClose: () => void }) {
  const address = resolveFileAddress(record);
  const pdf = isPdfResume(record);
  return (
    <Dialog title={previewTitle(record)} onClose={onClose} className="resume-preview-dialog">
      <div className="resume-preview-area">
        {/* A new address, name or kind starts the view afresh. */}
        {pdf ? (
          <PdfPages key={`${address}\n${record.name ?? ''}\n${record.file_type ?? ''}`} fileUrl={address} />
        ) : (
          <PicturePreview key={address} address={address} />
        )}
      </div>
    </Dialog>
  );
}
