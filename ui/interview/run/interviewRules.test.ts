import { describe, expect, it } from 'vitest';
import {
  pushToTalkText,
  readReply,
  roomHeading,
  sendsOnKey,
  startBlocker,
  startQuestion,
  subtitlesFor,
} from './interviewRules';

describe('interview run rules', () => {
  const jobs = [
    { id: 7, title: '前端工程师' },
    { id: '8', title: '产品经理' },
  ];

  it.each([
    [0, '前端工程师 · 00:00'],
    [59, '前端工程师 · 00:59'],
    [754, '前端工程师 · 12:34'],
    [6000, '前端工程师 · 100:00'],
  ])('the room header shows the job and the counter at %i s as "%s"', (seconds, text) => {
    expect(roomHeading(jobs, '7', seconds)).toBe(text);
  });

  it('shows no title when the chosen job is no longer in the list', () => {
    expect(roomHeading(jobs, '99', 61)).toBe(' · 01:01');
  });

  it.each([
    ['', 'text', true, '请先创建并选择目标岗位'],
    ['', 'voice', false, '请先创建并选择目标岗位'],
    ['7', 'voice', false, '请先完成麦克风与扬声器检测'],
    ['7', 'video', false, '请先完成摄像头、麦克风与扬声器检测'],
    ['7', 'video', true, null],
    ['7', 'text', true, null],
  ] as const)('start with job "%s" in %s mode, check passed %s: %s', (job, mode, passed, blocker) => {
    expect(startBlocker(job, mode, passed)).toBe(blocker);
  });

  it.each([
    ['voice', '语音面试已准备好，确定正式开始吗？', false],
    ['video', '视频面试已准备好，确定正式开始吗？', true],
    ['text', '对话面试已准备好，确定正式开始吗？', true],
  ] as const)('%s mode asks "%s" and starts with subtitles %s', (mode, question, subtitles) => {
    expect(startQuestion(mode)).toBe(question);
    expect(subtitlesFor(mode)).toBe(subtitles);
  });

  it.each([
    [true, true, '松开结束录音'],
    [false, true, '请等待面试官说完'],
    [false, false, '按住说话'],
  ])('push-to-talk while recording %s and busy %s reads "%s"', (recording, busy, text) => {
    expect(pushToTalkText(recording, busy)).toBe(text);
  });

  it.each([
    ['Enter', false, false, true],
    ['Enter', true, false, false],
    ['Enter', false, true, false],
    ['a', false, false, false],
  ])('key %s with shift %s, composing %s sends: %s', (key, shift, composing, sends) => {
    expect(sendsOnKey(key, shift, composing)).toBe(sends);
  });

  it('reads a reply answer defensively', () => {
    expect(
      readReply({ transcript: [{ role: 'assistant', content: '你好' }, { role: 'user' }], audio_base64: 'QQ==' }),
    ).toEqual({
      transcript: [
        { role: 'assistant', content: '你好' },
        { role: 'user', content: '' },
      ],
      audioBase64: 'QQ==',
      audioMime: '',
    });
    // No list: the transcript on screen is kept (null), not emptied.
    expect(readReply({ audio_base64: null }).transcript).toBeNull();
    expect(readReply(null)).toEqual({ transcript: null, audioBase64: '', audioMime: '' });
  });
});
