import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { SERVICE_BINARY } from './paths';

export interface RunningService {
  /** Base URL as printed by the service, ending in /api/app/. */
  baseUrl: string;
  dataDir: string;
  pid: number;
  stop(): Promise<void>;
}

const READY_LINE = /listening on (http:\/\/\S+\/api\/app\/)/;

/**
 * Starts the real local service with a fresh data directory, on a free loopback port unless a
 * port is given (the desktop host's interface has its service address built in), with
 * `extraEnv` added to its environment.
 */
export async function startService(port = 0, extraEnv: Record<string, string> = {}): Promise<RunningService> {
  const dataDir = await mkdtemp(path.join(tmpdir(), 'lumora-service-'));
  // No AI provider settings reach the service from outside: tests run against its offline engine,
  // or against the fake provider a test names in `extraEnv`.
  const env = {
    ...Object.fromEntries(Object.entries(process.env).filter(([name]) => !/^LUMORA_(AI|ASR)_/.test(name))),
    ...extraEnv,
  };
  const child = spawn(SERVICE_BINARY, ['--data-dir', dataDir, '--port', String(port)], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env,
  });
  const baseUrl = await waitForReadyLine(child);
  const pid = child.pid!;
  return {
    baseUrl,
    dataDir,
    pid,
    async stop() {
      await stopChild(child);
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}

function waitForReadyLine(child: ChildProcess): Promise<string> {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => fail(new Error(`service did not report readiness:\n${output}`)), 15_000);
    const fail = (error: Error) => {
      clearTimeout(timer);
      if (child.exitCode === null && child.pid) process.kill(child.pid, 'SIGKILL');
      reject(error);
    };
    child.stdout!.on('data', (chunk: Buffer) => {
      output += chunk.toString();
      const match = READY_LINE.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]!);
      }
    });
    // Keep draining stderr so the service never blocks on a full pipe.
    child.stderr!.on('data', (chunk: Buffer) => {
      output += chunk.toString();
    });
    child.on('error', fail);
    child.on('exit', (code) => fail(new Error(`service exited early with status ${code}:\n${output}`)));
  });
}

export async function stopChild(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null || !child.pid) return;
  const exited = new Promise<void>((resolve) => child.once('exit', () => resolve()));
  process.kill(child.pid, 'SIGTERM');
  const timer = setTimeout(() => {
    if (child.exitCode === null && child.pid) process.kill(child.pid, 'SIGKILL');
  }, 5_000);
  await exited;
  clearTimeout(timer);
}

interface OutboxLine {
  mobile: string;
  code: string;
  at?: string;
}

/** The newest SMS code the development sink wrote for this number. */
export async function readSmsCode(dataDir: string, mobile: string, timeoutMs = 5_000): Promise<string> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const text = await readFile(path.join(dataDir, 'sms-outbox.jsonl'), 'utf8').catch(() => '');
    const lines = text
      .split('\n')
      .filter((line) => line.trim() !== '')
      .map((line) => JSON.parse(line) as OutboxLine);
    const mine = lines.filter((line) => String(line.mobile) === mobile);
    const last = mine[mine.length - 1];
    if (last) return String(last.code);
    if (Date.now() > deadline) throw new Error(`no SMS code for ${mobile} in the outbox`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
