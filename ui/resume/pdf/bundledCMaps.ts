// The reader's character maps, shipped with the interface and fetched only when a document
// asks for one. PDFs that use a predefined CJK encoding without embedding the font (common for
// Chinese text set in a standard Song or Hei face) have no readable text without them.

let addresses: Promise<Record<string, string>> | undefined;
const cmapAddresses = () => (addresses ??= import('./cmapAddresses').then((m) => m.CMAP_ADDRESSES));

const cmapKey = (filename: string) => `/node_modules/pdfjs-dist/cmaps/${filename}`;

async function bytesAt(address: string): Promise<Uint8Array> {
  // Small maps are inlined into the build as data addresses; decoding them here needs no fetch.
  if (address.startsWith('data:')) {
    const base64 = address.slice(address.indexOf(',') + 1);
    return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  }
  const response = await fetch(address);
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

/** The reader's data source for binary resources: only character maps are offered. */
export class BundledDataFactory {
  async fetch({ kind, filename }: { kind: string; filename: string }): Promise<Uint8Array> {
    const address = kind === 'cMapUrl' ? (await cmapAddresses())[cmapKey(filename)] : undefined;
    if (!address) throw new Error(`Unable to load ${kind} data: ${filename}`);
    return bytesAt(address);
  }
}

/** The options that route the reader's character-map requests to the bundled maps. */
export const BUNDLED_CMAP_OPTIONS = {
  // Any non-empty base: the factory above ignores it and answers by file name.
  cMapUrl: 'bundled-cmaps/',
  cMapPacked: true,
  useWorkerFetch: false,
  BinaryDataFactory: BundledDataFactory,
} as const;
