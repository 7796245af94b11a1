// Date and duration forms shared by every screen.

const pad2 = (n: number) => String(n).padStart(2, '0');

// Service times come as ISO 8601, with "T" or a space, with or without a zone. Without a zone the
// time is local; a bare date is local midnight (the built-in parser would take it as UTC).
const LOCAL_FORM = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$/;

export function parseDateTime(value: string): Date | null {
  const text = value.trim();
  const local = LOCAL_FORM.exec(text);
  if (local) {
    const [, y, mo, d, h = '0', mi = '0', s = '0'] = local;
    const date = new Date(Number(y), Number(mo) - 1, Number(d), Number(h), Number(mi), Number(s));
    return Number.isNaN(date.getTime()) ? null : date;
  }
  const parsed = Date.parse(text.replace(/^(\d{4}-\d{2}-\d{2}) /, '$1T'));
  return Number.isNaN(parsed) ? null : new Date(parsed);
}

/** "03/07 09:05" in local time; empty for nothing; an unreadable value is shown as given. */
export function shortDateTime(value: string | null | undefined): string {
  if (!value) return '';
  const date = parseDateTime(value);
  if (!date) return value;
  return `${pad2(date.getMonth() + 1)}/${pad2(date.getDate())} ${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

/** "2026-03-07 09:05" in local time, for what is kept outside the app; an unreadable value as given. */
export function fullDateTime(value: string | null | undefined): string {
  if (!value) return '';
  const date = parseDateTime(value);
  if (!date) return value;
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())} ${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

const wholeSeconds = (seconds: number) => (Number.isFinite(seconds) ? Math.max(0, Math.floor(seconds)) : 0);

/** 125 → "2分5秒". */
export function minutesAndSeconds(seconds: number): string {
  const s = wholeSeconds(seconds);
  return `${Math.floor(s / 60)}分${s % 60}秒`;
}

/** 3725 → "62:05": minutes are never wrapped into hours. */
export function clockTime(seconds: number): string {
  const s = wholeSeconds(seconds);
  return `${pad2(Math.floor(s / 60))}:${pad2(s % 60)}`;
}
