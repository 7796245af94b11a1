/** How a keyboard recording was started: Space is held, Enter is pressed once to start and once to stop. */
export type TalkKeyMode = 'hold' | 'toggle';

export type TalkKeyAction =
  { kind: 'start'; mode: TalkKeyMode } | { kind: 'stop' } | { kind: 'swallow' } | { kind: 'none' };

/**
 * What a key does on the push-to-talk button. `keyMode` is how the running recording was started
 * from the keyboard (null when by pointer or not recording). Keys the button would otherwise turn
 * into a click are swallowed.
 */
export function talkKeyAction(
  event: { type: 'keydown' | 'keyup'; key: string; repeat: boolean },
  recording: boolean,
  keyMode: TalkKeyMode | null,
): TalkKeyAction {
  const space = event.key === ' ' || event.key === 'Spacebar';
  const enter = event.key === 'Enter';
  if (!space && !enter) return { kind: 'none' };
  if (event.repeat) return { kind: 'swallow' };
  if (event.type === 'keydown') {
    if (enter) return recording ? { kind: 'stop' } : { kind: 'start', mode: 'toggle' };
    // Held Space also takes over a recording that is already on (one still opening when an
    // earlier key was let go): letting go of Space then ends it.
    return { kind: 'start', mode: 'hold' };
  }
  if (space && recording && keyMode === 'hold') return { kind: 'stop' };
  return { kind: 'swallow' };
}
