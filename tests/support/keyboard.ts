// Keyboard-only steps for the browser suites: Tab until a named control has the focus.
import type { Page } from 'playwright-core';

/** What a person hears for the focused element: its label, its text or its placeholder. */
export function focusedName(page: Page): Promise<string> {
  return page.evaluate(() => {
    const element = document.activeElement as HTMLElement | null;
    if (!element || element === document.body) return '';
    const labelledBy = element.getAttribute('aria-labelledby');
    const labelled = labelledBy ? (document.getElementById(labelledBy)?.textContent ?? '') : '';
    const label =
      element.getAttribute('aria-label') ??
      (labelled || ((element as HTMLInputElement).labels?.[0]?.textContent ?? ''));
    const text = element.textContent ?? '';
    const placeholder = element.getAttribute('placeholder') ?? '';
    return [label, text, placeholder].map((part) => part.trim()).find((part) => part !== '') ?? '';
  });
}

/**
 * Presses Tab (Shift+Tab with `back`) until the focused element's name matches; answers the number
 * of presses. Fails when `max` presses never reach it.
 */
export async function tabTo(page: Page, name: string | RegExp, { max = 60, back = false } = {}): Promise<number> {
  const matches = (text: string) => (typeof name === 'string' ? text.includes(name) : name.test(text));
  for (let presses = 1; presses <= max; presses += 1) {
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
    if (matches(await focusedName(page))) return presses;
  }
  throw new Error(`${max} presses of Tab never reached "${String(name)}" (focus on "${await focusedName(page)}")`);
}

/** True while focus is inside the open dialog. */
export function focusInDialog(page: Page): Promise<boolean> {
  return page.evaluate(() => Boolean(document.activeElement?.closest('[role="dialog"]')));
}

/** Where the focus is, as a short description for assertions. */
export function focusedTag(page: Page): Promise<string> {
  return page.evaluate(() => {
    const element = document.activeElement;
    return element ? `${element.tagName.toLowerCase()}${element === document.body ? '(body)' : ''}` : 'none';
  });
}
