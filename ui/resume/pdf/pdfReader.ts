// The PDF reader, loaded on first use so the first screen never carries it. Parsing runs in one
// module worker shared by every document; a document is destroyed as soon as its work ends.
//
// The reader's compatibility build, in the window and in browsers alike, so that the tests read
// PDFs with the same code as the window; the stream iteration it still needs is added first.
import workerUrl from 'pdfjs-dist/legacy/build/pdf.worker.min.mjs?url';
import type { PDFDocumentLoadingTask, PDFDocumentProxy, PDFWorker } from 'pdfjs-dist';
import { err, ok, type Result } from '../../../core/result';
import { BUNDLED_CMAP_OPTIONS } from './bundledCMaps';
import { ensureStreamIteration } from './streamIteration';

type PdfModule = typeof import('pdfjs-dist/legacy/build/pdf.mjs');

interface Reader {
  pdfjs: PdfModule;
  worker: PDFWorker;
}

let reader: Promise<Reader> | undefined;

function loadReader(): Promise<Reader> {
  ensureStreamIteration();
  reader ??= import('pdfjs-dist/legacy/build/pdf.mjs').then((pdfjs) => {
    // Where module workers are unavailable (unit tests under Node) the reader keeps its own
    // in-thread fallback and its own worker address.
    if (typeof Worker !== 'undefined') pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
    return { pdfjs, worker: pdfjs.PDFWorker.create({ name: 'resume-pdf', verbosity: pdfjs.VerbosityLevel.ERRORS }) };
  });
  // A failed load (a chunk that could not be fetched) is tried again on the next use.
  reader.catch(() => {
    reader = undefined;
  });
  return reader;
}

/**
 * Loads the reader and starts its worker ahead of use (the first load is the slow part of a
 * first preview or text extraction). Failures are left for the real use to report.
 */
export function preloadPdfReader(): void {
  loadReader().catch(() => undefined);
}

/** The reader's own message, as one line. */
export function readerFailure(reason: unknown): string {
  const text = reason instanceof Error ? reason.message : String(reason ?? '');
  return text.replace(/\s+/g, ' ').trim() || 'PDF 文件无法读取';
}

/**
 * Opens the bytes, hands the document to `read` and always releases it. The caller's bytes stay
 * intact (the reader takes ownership of what it is given, so it gets a copy).
 */
export async function withPdfDocument<T>(
  bytes: Uint8Array,
  read: (doc: PDFDocumentProxy) => Promise<T>,
): Promise<Result<T>> {
  let task: PDFDocumentLoadingTask | undefined;
  try {
    let { pdfjs, worker } = await loadReader();
    // A worker that ended (it crashed, or the page tore it down) is replaced, not reused.
    if (worker.destroyed) {
      reader = undefined;
      ({ pdfjs, worker } = await loadReader());
    }
    task = pdfjs.getDocument({
      data: bytes.slice(),
      worker,
      verbosity: pdfjs.VerbosityLevel.ERRORS,
      // Keeps the reader free of string evaluation, which the host's content policy forbids.
      isEvalSupported: false,
      ...BUNDLED_CMAP_OPTIONS,
    });
    return ok(await read(await task.promise));
  } catch (reason) {
    return err(readerFailure(reason));
  } finally {
    // Releases the document, also one that failed half-way through opening; the shared worker stays.
    void task?.destroy();
  }
}
