import type { Page, Request } from 'playwright-core';
import type { EventName, EventPayloads } from '../../core/events/bus';

/** Raises an app-wide event inside the page through the end-to-end build's hook. */
export async function raiseInPage<N extends EventName>(page: Page, name: N, payload?: EventPayloads[N]): Promise<void> {
  await page.waitForFunction(() => window.lumoraTest !== undefined);
  await page.evaluate(
    ([eventName, eventPayload]) => {
      window.lumoraTest!.raise(eventName as EventName, eventPayload as never);
    },
    [name, payload] as const,
  );
}

export async function readRunStore(page: Page, key: string): Promise<string | null> {
  await page.waitForFunction(() => window.lumoraTest !== undefined);
  return page.evaluate((storeKey) => window.lumoraTest!.runStore.read(storeKey), key);
}

/** Collects the requests to a service path ("phone_login/", or a pattern such as /^jobs\/(\d+\/)?$/). */
export function recordRequests(page: Page, servicePath: string | RegExp): Request[] {
  const seen: Request[] = [];
  page.on('request', (request) => {
    const pathname = new URL(request.url()).pathname;
    const at = pathname.indexOf('/api/app/');
    if (at < 0) return;
    const relative = pathname.slice(at + '/api/app/'.length);
    const matches = typeof servicePath === 'string' ? relative === servicePath : servicePath.test(relative);
    if (matches) seen.push(request);
  });
  return seen;
}

/** The top bar's page title, or an empty text when the page has none. */
export async function pageTitle(page: Page): Promise<string> {
  const heading = page.locator('.top-bar-title h1');
  return (await heading.count()) === 0 ? '' : ((await heading.textContent()) ?? '');
}

/** A fresh 11-digit number per test, so the service's one-code-per-minute rule never interferes. */
let counter = 0;
export function freshMobile(): string {
  counter += 1;
  return `139${String(process.pid % 10000).padStart(4, '0')}${String(counter).padStart(4, '0')}`;
}

/** The sidebar's entry with exactly this label. */
export const nav = (page: Page, label: string) =>
  page.locator('.sidebar').getByRole('button', { name: label, exact: true });

/** The figure of the statistics card with this label, within the page or a dialog. */
export const statValue = (scope: Page | ReturnType<Page['getByRole']>, label: string) =>
  scope.locator(`.stat-card:has(.stat-label:text-is("${label}")) .stat-value`);

/** Two presses in one task, before the page can draw anything in between: the worst double click. */
export async function pressTwice(target: {
  evaluate(fn: (element: HTMLElement) => void): Promise<unknown>;
}): Promise<void> {
  await target.evaluate((element) => {
    element.click();
    element.click();
  });
}
