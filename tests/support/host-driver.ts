// Drives the real desktop window under X (DISPLAY must be set, scripts/test starts Xvfb).
//
// startHost(): WebKitWebDriver + the test build of the host (build/host/lumora-test) with a
// fresh HOME and XDG folders, and a W3C WebDriver session on its one window. The test build
// records system-handler addresses, message/confirm texts and its exit status to files
// instead of opening a browser or showing boxes.
//
// launchProduct(): the product executable (build/host/lumora) as a direct child, for what
// needs no automation: window geometry and the exit status.
import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { mkdtemp, rm, readFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { BUILD_DIR } from './paths';

const run = promisify(execFile);

export const HOST_BINARY = path.join(BUILD_DIR, 'host', 'lumora');
export const TEST_HOST_BINARY = path.join(BUILD_DIR, 'host', 'lumora-test');
export const X11_WINDOW_TOOL = path.join(BUILD_DIR, 'tools', 'lumora-x11-window');
const WEBDRIVER = '/usr/bin/WebKitWebDriver';
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export interface WindowInfo {
  id: number;
  title: string;
  class: string;
  x: number;
  y: number;
  width: number;
  height: number;
  minWidth: number;
  minHeight: number;
}

export interface WindowReport {
  screen: { width: number; height: number };
  windows: WindowInfo[];
}

/** Title, geometry and minimum size of the viewable top-level windows of one process. */
export async function windowsOf(pid: number): Promise<WindowReport> {
  const { stdout } = await run(X11_WINDOW_TOOL, ['info', String(pid)]);
  return JSON.parse(stdout) as WindowReport;
}

/** Real pointer input (XTEST): press the primary button at screen x,y, move by dx,dy, release. */
export async function dragPointer(x: number, y: number, dx: number, dy: number): Promise<void> {
  await run(X11_WINDOW_TOOL, ['drag', String(x), String(y), String(dx), String(dy)]);
}

/** Real pointer input (XTEST): a double click of the primary button at screen x,y. */
export async function doubleClickPointer(x: number, y: number): Promise<void> {
  await run(X11_WINDOW_TOOL, ['double-click', String(x), String(y)]);
}

/** Sends the window manager's close request (WM_DELETE_WINDOW) to the process's windows. */
export async function sendCloseRequest(pid: number): Promise<void> {
  await run(X11_WINDOW_TOOL, ['close', String(pid)]);
}

export async function waitFor<T>(
  probe: () => Promise<T | undefined> | T | undefined,
  what: string,
  timeoutMs = 20_000,
): Promise<T> {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value !== undefined) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** Waits until the process has one viewable window and returns it. */
export function waitForWindow(pid: number, timeoutMs = 45_000): Promise<WindowReport> {
  return waitFor(
    async () => {
      const report = await windowsOf(pid).catch(() => undefined);
      return report && report.windows.length > 0 ? report : undefined;
    },
    `a window of process ${pid}`,
    timeoutMs,
  );
}

interface Profile {
  home: string;
  env: NodeJS.ProcessEnv;
}

async function freshProfile(existingHome?: string): Promise<Profile> {
  const home = existingHome ?? (await mkdtemp(path.join(tmpdir(), 'lumora-host-')));
  return {
    home,
    env: {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
      XDG_CONFIG_HOME: path.join(home, 'config'),
    },
  };
}

function alive(pid: number): boolean {
  try {
    const state = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1]?.[0];
    return state !== undefined && state !== 'Z';
  } catch {
    return false;
  }
}

function stopPid(pid: number | undefined): void {
  if (pid === undefined || !alive(pid)) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    // already gone
  }
}

export interface ProductHost {
  pid: number;
  home: string;
  /** Resolves with the exit status (or the signal name). */
  exited: Promise<number | string>;
  stop(): Promise<void>;
}

async function launchHostProcess(binary: string, extraEnv: Record<string, string>): Promise<ProductHost> {
  const profile = await freshProfile();
  const child = spawn(binary, [], { env: { ...profile.env, ...extraEnv }, stdio: ['ignore', 'ignore', 'pipe'] });
  child.stderr?.resume();
  const exited = new Promise<number | string>((resolve) =>
    child.on('exit', (code, signal) => resolve(code ?? signal ?? -1)),
  );
  return {
    pid: child.pid!,
    home: profile.home,
    exited,
    async stop() {
      stopPid(child.pid);
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
      await rm(profile.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    },
  };
}

/** Starts build/host/lumora with a fresh HOME and XDG folders. */
export function launchProduct(): Promise<ProductHost> {
  return launchHostProcess(HOST_BINARY, {});
}

export interface HostOptions {
  /** Path the open-file dialog answers with (unshown) in the test build. */
  pickFile?: string;
  /** What unshown confirm boxes answer, in turn (the last one stays); default yes. */
  confirm?: 'yes' | 'no' | readonly ('yes' | 'no')[];
  /** Further environment for the host (for example LUMORA_API_BASE is build-time, not here). */
  env?: Record<string, string>;
  /** Runs on this HOME (a profile of an earlier run) and leaves it in place when stopped. */
  home?: string;
  /** Another copy of the test build to run (default: the one in the build tree). */
  binary?: string;
}

/** A fresh HOME for hosts that should share one profile across runs; the caller removes it. */
export function makeHome(): Promise<string> {
  return mkdtemp(path.join(tmpdir(), 'lumora-host-'));
}

/** Process ids of a process's children named `name` (as /proc shows it, at most 15 characters). */
export function childrenNamed(pid: number, name: string): number[] {
  return childPids(pid).filter((child) => {
    try {
      return readFileSync(`/proc/${child}/comm`, 'utf8').trim() === name.slice(0, 15);
    } catch {
      return false;
    }
  });
}

/**
 * Process ids of a process's descendants named `name`: a sandboxed web process runs under the
 * sandbox's own launcher, not as a direct child.
 */
export function descendantsNamed(pid: number, name: string): number[] {
  const found: number[] = [];
  const pending = childPids(pid);
  while (pending.length > 0) {
    const next = pending.shift()!;
    try {
      if (readFileSync(`/proc/${next}/comm`, 'utf8').trim() === name.slice(0, 15)) found.push(next);
    } catch {
      continue;
    }
    pending.push(...childPids(next));
  }
  return found;
}

export type TestHostProcess = ProductHost;

/**
 * The test build as a direct child, without automation, showing a path of the private origin,
 * with `env` added to its environment.
 */
export function launchTestHost(startPath: string, env: Record<string, string> = {}): Promise<TestHostProcess> {
  return launchHostProcess(TEST_HOST_BINARY, { LUMORA_TEST_START_PATH: startPath, ...env });
}

export async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolve(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

function childPids(pid: number): number[] {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

export class HostSession {
  private constructor(
    private readonly driver: ChildProcess,
    private readonly base: string,
    readonly sessionId: string,
    readonly hostPid: number,
    readonly home: string,
    private readonly keepHome = false,
  ) {}

  readonly openedLog = () => path.join(this.home, 'opened.log');
  readonly dialogLog = () => path.join(this.home, 'dialogs.log');
  readonly exitStatusFile = () => path.join(this.home, 'exit-status');

  static async start(options: HostOptions = {}): Promise<HostSession> {
    const profile = await freshProfile(options.home);
    const env: NodeJS.ProcessEnv = {
      ...profile.env,
      LUMORA_TEST_OPENED_LOG: path.join(profile.home, 'opened.log'),
      LUMORA_TEST_DIALOG_LOG: path.join(profile.home, 'dialogs.log'),
      LUMORA_TEST_EXIT_STATUS_FILE: path.join(profile.home, 'exit-status'),
      LUMORA_TEST_CONFIRM: [options.confirm ?? 'yes'].flat().join(','),
      ...(options.pickFile ? { LUMORA_TEST_PICK_FILE: options.pickFile } : {}),
      ...options.env,
    };
    const port = await freePort();
    const driver = spawn(WEBDRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
      env,
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    driver.stderr?.resume();
    const base = `http://127.0.0.1:${port}`;
    try {
      await waitFor(
        async () =>
          (await fetch(`${base}/status`).then(
            (r) => r.ok,
            () => false,
          )) || undefined,
        'WebKitWebDriver',
      );
      const created = await request(base, 'POST', '/session', {
        capabilities: {
          alwaysMatch: {
            'webkitgtk:browserOptions': { binary: options.binary ?? TEST_HOST_BINARY, args: ['--automation'] },
          },
        },
      });
      const sessionId = (created as { sessionId: string }).sessionId;
      const hostPid = await waitFor(() => childPids(driver.pid!)[0], 'the test host process');
      const session = new HostSession(driver, base, sessionId, hostPid, profile.home, options.home !== undefined);
      await session.waitForRoot();
      return session;
    } catch (error) {
      stopPid(driver.pid);
      if (options.home === undefined)
        await rm(profile.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      throw error;
    }
  }

  private call(method: string, route: string, body?: unknown): Promise<unknown> {
    return request(this.base, method, `/session/${this.sessionId}${route}`, body);
  }

  /** Runs a script in the page; `arguments` carries args. */
  execute<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call('POST', '/execute/sync', { script, args }) as Promise<T>;
  }

  /** Runs a script in the page that calls `arguments[arguments.length - 1](result)` when done. */
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call('POST', '/execute/async', { script, args }) as Promise<T>;
  }

  /** Awaits a promise-returning expression in the page: {ok, value} or {ok: false, error}. */
  evaluate<T>(expression: string): Promise<{ ok: true; value: T } | { ok: false; error: string }> {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${expression})).then(
         (value) => done({ ok: true, value: value instanceof Uint8Array ? Array.from(value) : value }),
         (error) => done({ ok: false, error: typeof error === 'string' ? error : 'NOT A TEXT: ' + String(error) }));`,
    );
  }

  /** Loads a path of the private origin, such as "/" or "/__test__/bridge.html". */
  async navigate(pathInApp: string): Promise<void> {
    await this.call('POST', '/url', { url: new URL(pathInApp, 'lumora://app/').href });
  }

  async url(): Promise<string> {
    return (await this.call('GET', '/url')) as string;
  }

  async waitForRoot(timeoutMs = 20_000): Promise<void> {
    await waitFor(
      async () =>
        (await this.execute<number>('const r = document.getElementById("root"); return r ? r.childElementCount : 0;')) >
        0
          ? true
          : undefined,
      'the interface to render into #root',
      timeoutMs,
    );
  }

  async find(css: string): Promise<string> {
    const found = (await this.call('POST', '/element', { using: 'css selector', value: css })) as Record<
      string,
      string
    >;
    return found[ELEMENT]!;
  }

  async findAll(css: string): Promise<string[]> {
    const found = (await this.call('POST', '/elements', { using: 'css selector', value: css })) as Record<
      string,
      string
    >[];
    return found.map((element) => element[ELEMENT]!);
  }

  async click(css: string): Promise<void> {
    await this.call('POST', `/element/${await this.find(css)}/click`, {});
  }

  async type(css: string, text: string): Promise<void> {
    await this.call('POST', `/element/${await this.find(css)}/value`, { text });
  }

  /**
   * Real key presses through the driver, in order, each pressed and released; a press given as
   * [modifier, key] holds the modifier (WebDriver codes: KEYS.tab, KEYS.shift…).
   */
  async pressKeys(...presses: (string | [string, string])[]): Promise<void> {
    const actions = presses.flatMap((press) => {
      const [modifier, key] = typeof press === 'string' ? [null, press] : press;
      const tap = [
        { type: 'keyDown', value: key },
        { type: 'keyUp', value: key },
      ];
      return modifier ? [{ type: 'keyDown', value: modifier }, ...tap, { type: 'keyUp', value: modifier }] : tap;
    });
    await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async text(css: string): Promise<string> {
    return (await this.call('GET', `/element/${await this.find(css)}/text`)) as string;
  }

  /** A PNG of the window as the X server shows it (WebDriver's own snapshot stalls without compositing). */
  async screenshot(): Promise<Buffer> {
    const [window] = (await this.windowInfo()).windows;
    if (!window) throw new Error('the host has no window to capture');
    const { stdout } = await run('import', ['-window', String(window.id), 'png:-'], {
      encoding: 'buffer',
      maxBuffer: 64 * 1024 * 1024,
    });
    return stdout as unknown as Buffer;
  }

  /** Screen coordinates of a point inside an element (offset from its top-left corner). */
  async screenPoint(css: string, offsetX = 4, offsetY = 4): Promise<{ x: number; y: number }> {
    const [window] = (await this.windowInfo()).windows;
    const rect = await this.execute<{ left: number; top: number }>(
      'const r = document.querySelector(arguments[0]).getBoundingClientRect(); return { left: r.left, top: r.top };',
      css,
    );
    return { x: window!.x + Math.round(rect.left) + offsetX, y: window!.y + Math.round(rect.top) + offsetY };
  }

  windowInfo(): Promise<WindowReport> {
    return windowsOf(this.hostPid);
  }

  /** The window manager's close request, as the title-bar close button sends it. */
  requestClose(): Promise<void> {
    return sendCloseRequest(this.hostPid);
  }

  /** The host's exit status once it has ended. */
  async waitForExit(timeoutMs = 20_000): Promise<number> {
    const text = await waitFor(
      async () =>
        existsSync(this.exitStatusFile())
          ? (await readFile(this.exitStatusFile(), 'utf8')).trim() || undefined
          : undefined,
      'the host to exit',
      timeoutMs,
    );
    await waitFor(() => (alive(this.hostPid) ? undefined : true), 'the host process to end', timeoutMs);
    return Number(text.split('\n').pop());
  }

  hostAlive(): boolean {
    return alive(this.hostPid);
  }

  /** Addresses the host handed to the system handler (recorded, not opened). */
  openedAddresses(): string[] {
    return readLines(this.openedLog());
  }

  /** "message\t{text}" and "confirm\t{text}" lines of the boxes the host was asked to show. */
  dialogLines(): string[] {
    return readLines(this.dialogLog());
  }

  async stop(): Promise<void> {
    await this.call('DELETE', '').catch(() => undefined);
    stopPid(this.hostPid);
    stopPid(this.driver.pid);
    await waitFor(
      () => (alive(this.hostPid) || alive(this.driver.pid!) ? undefined : true),
      'the host to stop',
      10_000,
    ).catch(() => undefined);
    if (!this.keepHome) await rm(this.home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  }
}

function readLines(file: string): string[] {
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
}

async function request(base: string, method: string, route: string, body?: unknown): Promise<unknown> {
  const response = await fetch(base + route, {
    method,
    headers: body === undefined ? undefined : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const payload = (await response.json().catch(() => ({}))) as { value?: unknown };
  const value = payload.value as { error?: string; message?: string } | undefined;
  if (!response.ok) {
    throw new Error(`WebDriver ${method} ${route}: ${value?.error ?? response.status} ${value?.message ?? ''}`);
  }
  return payload.value;
}

export const startHost = (options?: HostOptions) => HostSession.start(options);

/** WebDriver's codes for the keys the suites press. */
export const KEYS = { tab: '\uE004', enter: '\uE007', escape: '\uE00C', shift: '\uE008', space: ' ' } as const;
