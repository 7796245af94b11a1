import type { Page } from 'playwright-core';
import { rm } from 'node:fs/promises';
import { startService, readSmsCode, type RunningService } from './service-process';
import { buildInterface } from './web-build';
import { freeLoopbackPort, serveDirectory, type StaticSite } from './static-server';
import { FAKE_MEDIA_FLAGS, launchChromium, type BrowserSession } from './chromium';

/** Everything a browser suite needs: the real service, the interface built against it, Chromium. */
export interface Stack {
  service: RunningService;
  site: StaticSite;
  browser: BrowserSession;
  /**
   * A fresh tab on the interface with dialogs accepted, unless the test handles them itself;
   * with `clock` the page's timers are under the test's control (page.clock).
   */
  openApp(options?: { handleDialogs?: boolean; clock?: boolean }): Promise<Page>;
  /** Signs in through the screen, reading the code from the service's SMS outbox. */
  signIn(page: Page, mobile: string): Promise<void>;
  /** Signs in over HTTP for seeding records; returns the access token. */
  apiToken(mobile: string): Promise<string>;
  /**
   * Opens the workspace for a number already signed in over HTTP (the service sends one code
   * per number per minute, so the screen cannot ask for a second one).
   */
  enterAs(page: Page, token: string): Promise<void>;
  /** An authenticated call straight to the service, for seeding and checking records. */
  api<T = unknown>(token: string, method: string, path: string, body?: unknown): Promise<T>;
  stop(): Promise<void>;
}

export interface StackOptions {
  /** Added to the service's environment (a fake transcription provider, for instance). */
  serviceEnv?: Record<string, string>;
  /** Chromium with its fake camera and microphone. */
  fakeMedia?: boolean;
}

export async function startStack(options: StackOptions = {}): Promise<Stack> {
  // The service answers only pages of origins it was told about: the site's address comes first.
  const sitePort = await freeLoopbackPort();
  const service = await startService(0, {
    LUMORA_ALLOWED_ORIGINS: `http://127.0.0.1:${sitePort}`,
    ...options.serviceEnv,
  });
  const webDir = await buildInterface(service.baseUrl);
  const site = await serveDirectory(webDir, { port: sitePort });
  const browser = await launchChromium(undefined, options.fakeMedia ? FAKE_MEDIA_FLAGS : []);

  const api = async <T>(token: string | null, method: string, path: string, body?: unknown): Promise<T> => {
    const response = await fetch(service.baseUrl + path, {
      method,
      headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `JWT ${token}` } : {}) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const envelope = (await response.json()) as { code?: number; msg?: string; data?: T };
    if (!response.ok || (envelope.code !== undefined && Number(envelope.code) !== 2000)) {
      throw new Error(`${method} ${path} failed: HTTP ${response.status} ${JSON.stringify(envelope)}`);
    }
    return envelope.data as T;
  };

  return {
    service,
    site,
    browser,
    async openApp({ handleDialogs = true, clock = false } = {}) {
      const page = await browser.context.newPage();
      if (handleDialogs)
        page.on('dialog', (dialog) => {
          void dialog.accept();
        });
      if (clock) await page.clock.install();
      // Tabs share one profile: every test starts signed out, as on a fresh computer.
      await page.goto(site.url);
      await page.evaluate(() => localStorage.clear());
      await page.reload();
      // The page's own copy of the sign-in screen shows a frame before the interface takes it over.
      await page.waitForFunction(() => !document.getElementById('root')?.hasAttribute('data-prerendered'));
      return page;
    },
    async signIn(page, mobile) {
      await page.getByPlaceholder('请输入手机号').fill(mobile);
      await page.getByRole('button', { name: '获取验证码' }).click();
      await page.getByRole('button', { name: /秒后重试/ }).waitFor();
      const code = await readSmsCode(service.dataDir, mobile);
      await page.getByPlaceholder('6 位验证码').fill(code);
      await page.getByRole('checkbox').check();
      await page.getByRole('button', { name: '手机号登录' }).click();
      await page.getByText('Lumora桌面端').waitFor();
    },
    async apiToken(mobile) {
      await api(null, 'POST', 'send_phone_sms_code/', { mobile });
      const code = await readSmsCode(service.dataDir, mobile);
      const answer = await api<{ token?: { access?: string }; access?: string }>(null, 'POST', 'phone_login/', {
        mobile,
        sms_code: code,
      });
      return answer.token?.access ?? String(answer.access ?? '');
    },
    async enterAs(page, token) {
      await page.evaluate((access) => localStorage.setItem('kavel.desktop.accessToken', access), token);
      await page.reload();
      await page.getByText('Lumora桌面端').waitFor();
    },
    api: (token, method, path, body) => api(token, method, path, body),
    async stop() {
      await browser.close().catch(() => undefined);
      await site.close().catch(() => undefined);
      await service.stop().catch(() => undefined);
      await rm(webDir, { recursive: true, force: true });
    },
  };
}
