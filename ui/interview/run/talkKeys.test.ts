import { describe, expect, it } from 'vitest';
import { talkKeyAction, type TalkKeyMode } from './talkKeys';

const down = (key: string, repeat = false) => ({ type: 'keydown' as const, key, repeat });
const up = (key: string) => ({ type: 'keyup' as const, key, repeat: false });

describe('push-to-talk by keyboard', () => {
  it.each([
    ['Space down starts a held recording', down(' '), false, null, { kind: 'start', mode: 'hold' }],
    ['Space up ends the held recording', up(' '), true, 'hold', { kind: 'stop' }],
    ['held Space repeating does not restart', down(' ', true), true, 'hold', { kind: 'swallow' }],
    ['Space down on a running recording takes it over', down(' '), true, null, { kind: 'start', mode: 'hold' }],
    ['Enter starts a recording that stays on', down('Enter'), false, null, { kind: 'start', mode: 'toggle' }],
    ['Space up does not end what Enter started', up(' '), true, 'toggle', { kind: 'swallow' }],
    ['a second Enter ends it', down('Enter'), true, 'toggle', { kind: 'stop' }],
    ['Enter also ends a held recording', down('Enter'), true, 'hold', { kind: 'stop' }],
    ['Space up after a pointer recording leaves it to the pointer', up(' '), true, null, { kind: 'swallow' }],
    ['other keys are left alone', down('Tab'), false, null, { kind: 'none' }],
  ] as const)('%s', (_case, event, recording, mode, expected) => {
    expect(talkKeyAction(event, recording, mode as TalkKeyMode | null)).toEqual(expected);
  });
});
