// The accessibility audit: axe-core's WCAG 2 A and AA rules, run inside the page under test.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Page } from 'playwright-core';
import type { AxeResults, Result } from 'axe-core';
import type { HostSession } from './host-driver';

const require = createRequire(import.meta.url);
const AXE_SOURCE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

export const AUDIT_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

/** One line per failing rule and element, readable in a failed assertion. */
export function describeViolations(violations: readonly Result[]): string[] {
  return violations.flatMap((violation) =>
    violation.nodes.map(
      (node) =>
        `${violation.id} (${violation.impact}): ${node.target.join(' ')} — ${node.failureSummary?.split('\n').slice(1).join(' ').trim() ?? ''}`,
    ),
  );
}

const runAudit = `window.axe.run(document, { runOnly: { type: 'tag', values: ${JSON.stringify(AUDIT_TAGS)} }, resultTypes: ['violations'] })`;

/** The findings for the page as it stands, in Chromium (evaluated outside the page's content policy). */
export async function auditPage(page: Page): Promise<string[]> {
  await page.evaluate(AXE_SOURCE);
  // Transitions end before colours are measured (endless animations, such as a pulsing dot, excepted).
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((animation) => animation.effect?.getComputedTiming().endTime !== Infinity)
        .map((animation) => animation.finished.catch(() => undefined)),
    ),
  );
  const results = (await page.evaluate(runAudit)) as AxeResults;
  return describeViolations(results.violations);
}

/** The same audit inside the real desktop window. */
export async function auditHost(session: HostSession): Promise<string[]> {
  await session.execute(`${AXE_SOURCE}; return true;`);
  const answer = await session.evaluate<{ violations: Result[] }>(
    `${runAudit}.then((r) => ({ violations: r.violations }))`,
  );
  if (!answer.ok) throw new Error(`the audit failed in the window: ${answer.error}`);
  return describeViolations(answer.value.violations);
}
