import type { InterviewRecord } from '../../../core/records/records';

export type InterviewMode = 'voice' | 'video' | 'text';

/** One line of the conversation; `assistant` is the interviewer. */
export interface TranscriptEntry {
  role: string;
  content: string;
}

/** The record `interviews/` answers on creation; only its id is used during the run. */
export type CreatedInterview = InterviewRecord;

/** What `interviews/{id}/reply/` answers, read defensively. */
export interface ReplyAnswer {
  transcript: TranscriptEntry[] | null;
  audioBase64: string;
  audioMime: string;
}

export interface ModeCard {
  mode: InterviewMode;
  title: string;
  text: string;
  word: string;
}

/** In the order the cards are shown; voice is the default. */
export const MODE_CARDS: readonly ModeCard[] = [
  { mode: 'voice', title: '语音面试', text: '按住说话，AI 语音提问', word: '语音' },
  { mode: 'video', title: '视频面试', text: '开启摄像头，模拟真实状态', word: '视频' },
  { mode: 'text', title: '对话面试', text: '文字输入，适合安静练习', word: '对话' },
];

export const DEFAULT_MODE: InterviewMode = 'voice';
export const PLANNED_MINUTES = 20;
export const ANSWER_DETAIL = '标准';
