// The interview run's rules as pure functions.
import { clockTime } from '../../../core/display';
import type { Job } from '../../../core/jobs/job';
import { MODE_CARDS, type InterviewMode, type ReplyAnswer, type TranscriptEntry } from './interview';
import { hasMembers, stringOf } from '../../../core/contract/payload';

export const modeWord = (mode: InterviewMode): string => MODE_CARDS.find((card) => card.mode === mode)!.word;

export const needsDeviceCheck = (mode: InterviewMode): boolean => mode !== 'text';

/** Subtitles when a mode is chosen: hidden only for voice. */
export const subtitlesFor = (mode: InterviewMode): boolean => mode !== 'voice';

/** The toast that stops a start, or null when the run may start. */
export function startBlocker(chosenJob: string, mode: InterviewMode, checkPassed: boolean): string | null {
  if (chosenJob === '') return '请先创建并选择目标岗位';
  if (needsDeviceCheck(mode) && !checkPassed) {
    return mode === 'video' ? '请先完成摄像头、麦克风与扬声器检测' : '请先完成麦克风与扬声器检测';
  }
  return null;
}

export const startQuestion = (mode: InterviewMode): string => `${modeWord(mode)}面试已准备好，确定正式开始吗？`;

export const jobOptionLabel = (job: Pick<Job, 'title' | 'company'>): string =>
  `${job.title ?? ''} · ${job.company ?? ''}`;

/** The room header's centre: the chosen job's title (empty when it is not in the list) and the counter. */
export function roomHeading(jobs: readonly Pick<Job, 'id' | 'title'>[], chosenJob: string, seconds: number): string {
  const title = jobs.find((job) => String(job.id) === chosenJob)?.title ?? '';
  return `${title} · ${clockTime(seconds)}`;
}

export const pendingReplyText = (mode: InterviewMode): string =>
  mode === 'text' ? '正在生成回复…' : '正在识别或生成回复…';

export function pushToTalkText(recording: boolean, busy: boolean): string {
  if (recording) return '松开结束录音';
  if (busy) return '请等待面试官说完';
  return '按住说话';
}

export const speakerLabel = (role: string): string => (role === 'assistant' ? 'AI 面试官' : '我的回答');

function readTranscript(value: unknown): TranscriptEntry[] | null {
  if (!Array.isArray(value)) return null;
  return value.filter(hasMembers).map((entry) => ({ role: stringOf(entry.role), content: stringOf(entry.content) }));
}

/** A reply answer without a transcript list leaves the one on screen as it is (transcript null). */
export function readReply(data: unknown): ReplyAnswer {
  const answer = hasMembers(data) ? data : {};
  return {
    transcript: readTranscript(answer.transcript),
    audioBase64: stringOf(answer.audio_base64),
    audioMime: stringOf(answer.audio_mime),
  };
}

/** What the text box sends: its content without outer white space; blank sends nothing. */
export const answerText = (text: string): string => text.trim();

/** Enter without Shift sends; Shift+Enter (and IME composition) is left to the text box. */
export const sendsOnKey = (key: string, shift: boolean, composing: boolean): boolean =>
  key === 'Enter' && !shift && !composing;
