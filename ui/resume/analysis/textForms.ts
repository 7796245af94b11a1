// How service values that the reports show become texts and lists of texts.

/** The text form of any value: texts as they are, nothing as empty, records and lists as JSON. */
export function textForm(value: unknown): string {
  if (value === undefined || value === null) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean' || typeof value === 'bigint') return String(value);
  try {
    return JSON.stringify(value) ?? '';
  } catch {
    return '';
  }
}

/** A value read as a number; anything that is not one counts as 0. */
export function numberForm(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? n : 0;
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Keyword and suggestion lists: a list gives its elements, a text is split at 、 ， , and line feeds. */
export function readTextList(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(textForm);
  if (typeof value === 'string') {
    return value
      .split(/[\u3001\uFF0C,\n]/)
      .map((piece) => piece.trim())
      .filter((piece) => piece !== '');
  }
  return [];
}
