import { describe, expect, it } from 'vitest';
import type { CreatedInterview } from './interview';
import { initialRunState, runReducer, type InterviewRunState, type RunAction } from './interviewRun';

const record: CreatedInterview = { id: 7 };
const said = [{ role: 'assistant', content: '请介绍一下你自己' }];
const started: RunAction = { type: 'runStarted', run: record, id: '7', mode: 'voice', transcript: said, elapsed: 30 };
const play = (actions: RunAction[], from = initialRunState('3')) => actions.reduce(runReducer, from);

describe('the interview run', () => {
  it.each<[string, RunAction[], Partial<InterviewRunState>]>([
    [
      'a device check passes',
      [{ type: 'checkStarted' }, { type: 'checkPassed', stream: null }],
      { phase: 'setup', checkPassed: true },
    ],
    [
      'a device check fails with its reason',
      [{ type: 'checkStarted' }, { type: 'checkFailed', permissionText: '未授权' }],
      { phase: 'setup', checkPassed: false, permissionText: '未授权' },
    ],
    [
      'a run starts with what it is given',
      [started],
      { phase: 'running', runId: '7', transcript: said, elapsed: 30, pending: '' },
    ],
    ['the end dialog opens only over a run', [{ type: 'endAsked' }], { phase: 'setup' }],
    [
      'continuing closes the end dialog',
      [started, { type: 'endAsked' }, { type: 'endCancelled' }],
      { phase: 'running' },
    ],
    [
      'an answer joins the transcript and clears the pending text',
      [started, { type: 'pending', text: '草稿' }, { type: 'answerSent', text: '我是张伟' }],
      { transcript: [...said, { role: 'user', content: '我是张伟' }], pending: '' },
    ],
    [
      "the interviewer's turn grows piece by piece and gives way to the whole turn",
      [started, { type: 'turnPiece', piece: '好的，' }, { type: 'turnPiece', piece: '请讲讲项目' }],
      { writing: '好的，请讲讲项目' },
    ],
    [
      'the whole turn replaces what was written',
      [started, { type: 'turnPiece', piece: '好的' }, { type: 'transcriptShown', transcript: said }],
      { writing: '', transcript: said },
    ],
    ['a turn on its way can be stopped by the end', [started, { type: 'turnAsked' }], { asking: true }],
    [
      'a whole turn is no longer on its way',
      [started, { type: 'turnAsked' }, { type: 'transcriptShown', transcript: said }],
      { asking: false },
    ],
    [
      'a failed turn drops its pieces',
      [started, { type: 'turnPiece', piece: '好' }, { type: 'turnAbandoned' }],
      { writing: '' },
    ],
    [
      'pieces after the run ended are dropped',
      [started, { type: 'runEnded' }, { type: 'turnPiece', piece: '迟到' }],
      { writing: '' },
    ],
    [
      'the end forgets the run but keeps the window as it is',
      [started, { type: 'windowFull', on: true }, { type: 'tick' }, { type: 'endAsked' }, { type: 'runEnded' }],
      { phase: 'setup', active: null, runId: '', transcript: [], elapsed: 0, windowFull: true, checkPassed: false },
    ],
    [
      'a reply after the end brings no transcript back',
      [started, { type: 'runEnded' }, { type: 'transcriptShown', transcript: said }],
      { transcript: [] },
    ],
    [
      'a mode the user picked stays chosen when the page later applies another',
      [
        { type: 'modeApplied', mode: 'video', chosen: true },
        { type: 'modeApplied', mode: 'text', chosen: false },
      ],
      { modeChosen: true, mode: 'text', checkPassed: true, subtitles: true },
    ],
  ])('%s', (_case, actions, expected) => {
    expect(play(actions)).toMatchObject(expected);
  });

  it('counts seconds of the run and keeps the text-mode check after it ends', () => {
    const text = play([
      { type: 'modeApplied', mode: 'text', chosen: true },
      started,
      { type: 'tick' },
      { type: 'tick' },
    ]);
    expect(text.elapsed).toBe(32);
    expect(runReducer(text, { type: 'runEnded' }).checkPassed).toBe(true);
  });
});
