// Markdown-lite: the light formatting of service and AI texts, parsed into a small tree.
// The tree is rendered with React elements only; the text is untrusted and never becomes HTML.

export interface Span {
  text: string;
  bold: boolean;
}

export type Block =
  | { kind: 'heading'; level: 1 | 2 | 3; spans: Span[] }
  | { kind: 'bullet'; spans: Span[] }
  | { kind: 'numbered'; number: string; spans: Span[] }
  | { kind: 'paragraph'; spans: Span[] }
  | { kind: 'blank' };

const HEADING = /^(#{1,3})\s+([\s\S]+)$/;
const BULLET = /^[-*]\s+([\s\S]*)$/;
const NUMBERED = /^([0-9]+)\.\s+([\s\S]*)$/;
const BOLD = /\*\*([^*]+)\*\*/g;

export function parseSpans(text: string): Span[] {
  const spans: Span[] = [];
  let last = 0;
  for (const match of text.matchAll(BOLD)) {
    if (match.index > last) spans.push({ text: text.slice(last, match.index), bold: false });
    spans.push({ text: match[1]!, bold: true });
    last = match.index + match[0].length;
  }
  if (last < text.length) spans.push({ text: text.slice(last), bold: false });
  return spans;
}

export function parseLine(raw: string): Block {
  // String.prototype.trim removes Unicode whitespace, the ideographic space included.
  const line = raw.trim();
  if (line === '') return { kind: 'blank' };
  let m = HEADING.exec(line);
  if (m) return { kind: 'heading', level: m[1]!.length as 1 | 2 | 3, spans: parseSpans(m[2]!) };
  m = BULLET.exec(line);
  if (m) return { kind: 'bullet', spans: parseSpans(m[1]!) };
  m = NUMBERED.exec(line);
  if (m) return { kind: 'numbered', number: m[1]!, spans: parseSpans(m[2]!) };
  return { kind: 'paragraph', spans: parseSpans(line) };
}

export function parseMarkdownLite(text: string | null | undefined): Block[] {
  return (text ?? '').split('\n').map(parseLine);
}
