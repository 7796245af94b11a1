// How the reports' keyword and suggestion lists become lists of texts.
import { textOrJson } from '../../../core/contract/payload';

/** Keyword and suggestion lists: a list gives its elements, a text is split at 、 ， , and line feeds. */
export function readTextList(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(textOrJson);
  if (typeof value === 'string') {
    return value
      .split(/[\u3001\uFF0C,\n]/)
      .map((piece) => piece.trim())
      .filter((piece) => piece !== '');
  }
  return [];
}
