// Voice and video interviews inside the real desktop window under X, with WebKit's mock capture
// devices (test build) and a small OpenAI-compatible transcription server on loopback.
import { spawn, type ChildProcess } from 'node:child_process';
import { createServer, type Server } from 'node:http';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startHost, type HostSession } from '../support/host-driver';
import { ARTIFACTS_DIR } from '../support/paths';
import { byText, clickText, signInOnScreen, startBuiltInService, until } from '../support/host-app';
import type { RunningService } from '../support/service-process';

const RECOGNIZED = '我负责订单系统重构，首先梳理了慢查询，结果接口耗时降低了一半。';

interface Upload {
  path: string;
  body: Buffer;
  contentType: string;
}

let service: RunningService;
let recognizer: Server;
const uploads: Upload[] = [];
let host: HostSession | undefined;
let windowManager: ChildProcess | undefined;
let numbers = 0;

/** Answers every transcription with the same text and keeps what it was sent. */
function startRecognizer(): Promise<number> {
  recognizer = createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      uploads.push({
        path: request.url ?? '',
        body: Buffer.concat(chunks),
        contentType: String(request.headers['content-type']),
      });
      response.setHeader('content-type', 'application/json');
      response.end(JSON.stringify({ text: RECOGNIZED }));
    });
  });
  return new Promise((resolve) =>
    recognizer.listen(0, '127.0.0.1', () => {
      const address = recognizer.address();
      resolve(typeof address === 'object' && address ? address.port : 0);
    }),
  );
}

beforeAll(async () => {
  // Full screen needs a window manager; where one already runs, this one leaves at once.
  windowManager = spawn('evilwm', ['-fn', 'fixed'], { stdio: 'ignore' });
  windowManager.on('error', () => undefined);
  const recognizerPort = await startRecognizer();
  service = await startBuiltInService({
    LUMORA_ASR_BASE_URL: `http://127.0.0.1:${recognizerPort}/v1`,
  });
});
afterAll(async () => {
  if (windowManager?.pid && windowManager.exitCode === null) process.kill(windowManager.pid, 'SIGTERM');
  await service?.stop();
  await new Promise((resolve) => recognizer?.close(resolve));
});
afterEach(async () => {
  await host?.stop();
  host = undefined;
});

/** Signs in through the screen, adds a job through the service and opens the interview page. */
async function openInterviewPage(session: HostSession): Promise<void> {
  numbers += 1;
  const mobile = `1360000${String(numbers).padStart(4, '0')}`;
  const token = await signInOnScreen(session, service, mobile);
  const created = await fetch(`${service.baseUrl}jobs/`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `JWT ${token}` },
    body: JSON.stringify({
      title: '后端开发工程师',
      company: '星河科技',
      jd_text: '负责订单系统。熟悉 MySQL、Redis。',
      source: 'paste',
      skills: ['MySQL', 'Redis'],
    }),
  });
  expect(created.ok).toBe(true);
  // The lists were loaded at sign-in; a fresh start of the interface loads the new job.
  await session.navigate('/');
  await session.waitForRoot();
  await until(session, `document.querySelector('.top-bar')`, 'the workspace again');
  await session.click('.sidebar button[title="模拟面试"]');
  await until(
    session,
    `document.querySelector('.interview-job-select') && document.querySelector('.interview-job-select').value !== ''`,
    'the chosen job',
  );
}

const pointer = (type: string) =>
  `document.querySelector('.interview-talk').dispatchEvent(new PointerEvent('${type}', { bubbles: true, button: 0, pointerType: 'mouse', isPrimary: true }));`;

describe('interview inside the desktop host', () => {
  it('passes the voice device check, records push-to-talk and sends the transcription, full window on and off', async () => {
    host = await startHost();
    await openInterviewPage(host);
    await clickText(host, 'button', '检测麦克风与扬声器');
    await until(host, byText('button', '✓  设备检测通过'), 'the passed voice check', 15_000);
    await clickText(host, 'button', '开始模拟面试');
    await until(host, `document.body.textContent.includes('语音模拟面试进行中')`, 'the interview room');
    await until(host, byText('.interview-talk', '按住说话'), 'the opening turn to end', 30_000);

    // Voice mode starts without subtitles: the recognized text goes out at once.
    await host.execute(pointer('pointerdown'));
    await until(host, byText('.interview-talk', '松开结束录音'), 'recording');
    await new Promise((resolve) => setTimeout(resolve, 1200));
    await host.execute(pointer('pointerup'));
    await until(host, byText('.interview-talk', '按住说话'), 'the answer turn to end', 30_000);
    expect(uploads).toHaveLength(1);
    expect(uploads[0]!.path).toBe('/v1/audio/transcriptions');
    const wavAt = uploads[0]!.body.indexOf('RIFF');
    expect(wavAt).toBeGreaterThan(0);
    const wav = uploads[0]!.body.subarray(wavAt);
    expect(wav.toString('latin1', 8, 12)).toBe('WAVE');
    expect(wav.readUInt32LE(24)).toBe(16000);
    expect(wav.readUInt32LE(40)).toBeGreaterThan(16000 * 2 * 0.5); // more than half a second of speech
    expect(uploads[0]!.body.toString('utf8')).toContain('whisper-1');
    await clickText(host, 'button', '显示文字');
    await until(
      host,
      `Array.from(document.querySelectorAll('.interview-turn-user')).some((el) => el.textContent.includes(${JSON.stringify(RECOGNIZED)}))`,
      'the answer in the transcript',
    );

    await clickText(host, 'button', '全屏');
    await until(
      host,
      `!document.querySelector('.sidebar') && !document.querySelector('.top-bar')`,
      'the full-window room',
    );
    await clickText(host, 'button', '退出全屏');
    await until(host, `document.querySelector('.sidebar') && document.querySelector('.top-bar')`, 'the shell again');

    await clickText(host, 'button', '结束面试');
    await clickText(host, '[role="dialog"] button', '删除此次面试');
    await until(host, byText('button', '检测麦克风与扬声器'), 'the setup view with the check to do again');
  });

  it('shows the mirrored camera preview after the video check', async () => {
    host = await startHost();
    await openInterviewPage(host);
    await clickText(host, '.interview-mode-title', '视频面试');
    await clickText(host, 'button', '检测摄像头与声音');
    await until(host, byText('button', '✓  设备检测通过'), 'the passed video check', 15_000);
    await until(
      host,
      `(() => { const v = document.querySelector('.interview-preview video'); return v && v.videoWidth > 0; })()`,
      'the camera picture',
    );
    const preview = await host.execute<{ tracks: number; transform: string; muted: boolean; caption: string }>(`
      const video = document.querySelector('.interview-preview video');
      return { tracks: video.srcObject.getVideoTracks().length, transform: getComputedStyle(video).transform,
               muted: video.muted, caption: document.querySelector('.interview-preview-caption').textContent };`);
    expect(preview).toEqual({ tracks: 1, transform: 'matrix(-1, 0, 0, 1, 0, 0)', muted: true, caption: '摄像头预览' });
    await mkdir(ARTIFACTS_DIR, { recursive: true });
    await writeFile(path.join(ARTIFACTS_DIR, 'host-interview-video-check.png'), await host.screenshot());
    // Another mode turns the camera off and hides the preview.
    await clickText(host, '.interview-mode-title', '语音面试');
    await until(host, `!document.querySelector('.interview-preview')`, 'the preview to go');
  });
});
