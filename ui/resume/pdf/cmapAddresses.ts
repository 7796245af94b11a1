// Addresses of the reader's character maps in the build, keyed by source path. Loaded only
// when a document first asks for a map: small maps are inlined here, larger ones are files.
export const CMAP_ADDRESSES = import.meta.glob('/node_modules/pdfjs-dist/cmaps/*.bcmap', {
  query: '?url',
  import: 'default',
  eager: true,
}) as Record<string, string>;
