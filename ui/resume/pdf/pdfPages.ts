import type { PDFPageProxy } from 'pdfjs-dist';
import type { Result } from '../../../core/result';
import { withPdfDocument } from './pdfReader';

/** 1.45 pixels per PDF point: sharp at the preview's 760-pixel width. */
export const RENDER_SCALE = 1.45;
export const JPEG_QUALITY = 0.92;

export interface PagePicture {
  /** 1-based page number. */
  page: number;
  /** The JPEG picture; its address is an object URL the owner revokes. */
  jpeg: Blob;
}

export interface RenderOptions {
  /** Called after each page, in page order, so a view can show pages as they come. */
  onPage?: (picture: PagePicture) => void;
  /** Checked between pages: once true, no further page is rendered. */
  cancelled?: () => boolean;
}

function encodeJpeg(canvas: HTMLCanvasElement): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', JPEG_QUALITY));
}

/** One page as a JPEG picture; null when no drawing surface can be had for it. */
async function renderPage(page: PDFPageProxy): Promise<Blob | null> {
  const viewport = page.getViewport({ scale: RENDER_SCALE });
  const canvas = document.createElement('canvas');
  canvas.width = Math.floor(viewport.width);
  canvas.height = Math.floor(viewport.height);
  const context = canvas.width > 0 && canvas.height > 0 ? canvas.getContext('2d', { alpha: false }) : null;
  if (!context) return null;
  try {
    // JPEG has no transparency: pages start white rather than black.
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    await page.render({ canvas, canvasContext: context, viewport }).promise;
    return await encodeJpeg(canvas);
  } finally {
    // Frees the surface now rather than at the next collection: long documents stay small.
    canvas.width = 0;
    canvas.height = 0;
  }
}

/**
 * Every page, one after another, as JPEG pictures in page order. A page without a drawing
 * surface is left out; a failure of the reader fails the whole rendering with its message.
 */
export function renderPdfPages(bytes: Uint8Array, options: RenderOptions = {}): Promise<Result<PagePicture[]>> {
  return withPdfDocument(bytes, async (doc) => {
    const pictures: PagePicture[] = [];
    for (let number = 1; number <= doc.numPages; number += 1) {
      if (options.cancelled?.()) break;
      const page = await doc.getPage(number);
      const jpeg = await renderPage(page);
      page.cleanup();
      if (!jpeg) continue;
      const picture = { page: number, jpeg };
      pictures.push(picture);
      options.onPage?.(picture);
    }
    return pictures;
  });
}
