import { describe, expect, it } from 'vitest';
import { StoreKeys, persistentStore, readPreference, writePreference } from './stores';
import { Events, raise, subscribe } from '../events/bus';

describe('preferences', () => {
  it.each([
    [null, true],
    ['true', true],
    ['', true],
    ['False', true],
    ['0', true],
    ['no', true],
    ['false', false],
  ])('stored %j reads as %s', (stored, on) => {
    if (stored === null) persistentStore.remove(StoreKeys.notifications);
    else persistentStore.write(StoreKeys.notifications, stored);
    expect(readPreference(StoreKeys.notifications)).toBe(on);
  });

  it('a write stores the text before kavel:preferences is raised', () => {
    const seen: (string | null)[] = [];
    const stop = subscribe(Events.preferences, () => seen.push(persistentStore.read(StoreKeys.autoVoice)));
    writePreference(StoreKeys.autoVoice, false);
    writePreference(StoreKeys.autoVoice, true);
    stop();
    expect(seen).toEqual(['false', 'true']);
  });
});

describe('event bus', () => {
  it('calls subscribers in order, lets handlers raise, and stops after unsubscribing', () => {
    const calls: string[] = [];
    const stopA = subscribe(Events.interviewActive, ({ id }) => {
      calls.push(`a:${id}`);
      if (id === 1) raise(Events.interviewActive, { id: '' });
    });
    const stopB = subscribe(Events.interviewActive, ({ id }) => calls.push(`b:${id}`));
    raise(Events.interviewActive, { id: 1 });
    stopA();
    raise(Events.interviewActive, { id: 2 });
    stopB();
    raise(Events.interviewActive, { id: 3 });
    raise(Events.interviewForceEnded); // nobody listens: nothing happens
    expect(calls).toEqual(['a:1', 'a:', 'b:', 'b:1', 'b:2']);
  });
});
