// The interface's own PDF reading, exposed to the benchmark driver.
import { extractPdfText } from '../../../ui/resume/pdf/pdfText';
import { renderPdfPages } from '../../../ui/resume/pdf/pdfPages';
import { preloadPdfReader } from '../../../ui/resume/pdf/pdfReader';

declare global {
  interface Window {
    pdfBench: {
      text(url: string): Promise<{ ms: number; chars: number; error?: string }>;
      render(url: string): Promise<{ ms: number; pages: number; jpegBytes: number; error?: string }>;
      preload(): void;
    };
  }
}

const bytesOf = async (url: string) => new Uint8Array(await (await fetch(url)).arrayBuffer());

window.pdfBench = {
  preload: preloadPdfReader,
  async text(url) {
    const bytes = await bytesOf(url);
    const start = performance.now();
    const result = await extractPdfText(bytes);
    const ms = performance.now() - start;
    return result.ok ? { ms, chars: result.value.length } : { ms, chars: 0, error: result.error };
  },
  async render(url) {
    const bytes = await bytesOf(url);
    const start = performance.now();
    const result = await renderPdfPages(bytes);
    const ms = performance.now() - start;
    if (!result.ok) return { ms, pages: 0, jpegBytes: 0, error: result.error };
    return { ms, pages: result.value.length, jpegBytes: result.value.reduce((sum, p) => sum + p.jpeg.size, 0) };
  },
};
document.title = 'ready';
