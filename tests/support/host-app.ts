// What the suites that drive the interface inside the real desktop window share: the service at
// the address built into the interface, page probes, and signing in through the screen.
import { waitFor, type HostSession } from './host-driver';
import { readSmsCode, startService, type RunningService } from './service-process';

/** The host serves the interface built into it, which calls the service address fixed at build time. */
export const BUILT_IN_BASE = process.env.LUMORA_API_BASE ?? 'http://127.0.0.1:8765/api/app/';

/** The real service on the built-in address's port, with `extraEnv` added to its environment. */
export async function startBuiltInService(extraEnv: Record<string, string> = {}): Promise<RunningService> {
  return startService(Number(new URL(BUILT_IN_BASE).port), extraEnv).catch((error: Error) => {
    throw new Error(`the host tests need the service on ${BUILT_IN_BASE} (is the port taken?): ${error.message}`);
  });
}

/** A page expression: the first element matching `selector` whose trimmed text is `text`. */
export const byText = (selector: string, text: string) =>
  `Array.from(document.querySelectorAll(${JSON.stringify(selector)})).find((el) => el.textContent.trim() === ${JSON.stringify(text)})`;

/** Waits until a page expression is truthy. */
export async function until(session: HostSession, condition: string, what: string, timeoutMs = 20_000): Promise<void> {
  await waitFor(
    async () => ((await session.execute<boolean>(`return Boolean(${condition});`)) ? true : undefined),
    what,
    timeoutMs,
  );
}

export async function clickText(
  session: HostSession,
  selector: string,
  text: string,
  timeoutMs?: number,
): Promise<void> {
  await until(session, byText(selector, text), `"${text}"`, timeoutMs);
  await session.execute(`${byText(selector, text)}.click();`);
}

/** Signs in through the screen with the code from the service's outbox; returns the access token. */
export async function signInOnScreen(session: HostSession, service: RunningService, mobile: string): Promise<string> {
  await session.type('input[placeholder="请输入手机号"]', mobile);
  await session.click('.sign-in-code-button');
  await until(
    session,
    `document.querySelector('.sign-in-code-button').textContent.includes('秒后重试')`,
    'the countdown',
  );
  await session.type('input[placeholder="6 位验证码"]', await readSmsCode(service.dataDir, mobile));
  await session.click('.sign-in-agreement input');
  await session.click('.sign-in-submit');
  await until(session, `document.querySelector('.top-bar')`, 'the workspace');
  return session.execute<string>(`return localStorage.getItem('kavel.desktop.accessToken');`);
}

/** A signed-in call straight to the service, for seeding and checking what the window did. */
export async function callService<T>(
  service: RunningService,
  token: string,
  method: string,
  route: string,
  body?: unknown,
): Promise<T> {
  const response = await fetch(service.baseUrl + route, {
    method,
    headers: { 'content-type': 'application/json', authorization: `JWT ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const envelope = (await response.json()) as { data: T };
  if (!response.ok) throw new Error(`${method} ${route}: HTTP ${response.status} ${JSON.stringify(envelope)}`);
  return envelope.data;
}
