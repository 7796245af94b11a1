import { describe, expect, it, vi } from 'vitest';
import { createMemoryStore, StoreKeys } from '../../../core/store/stores';
import { playSpeech, type SpeechOutputs } from './speechPlayback';

const AUDIO = btoa('ID3 not really mpeg');

function outputs(webAudio: boolean | 'throws', plain: 'ends' | 'throws' = 'ends') {
  const calls: string[] = [];
  const fake: SpeechOutputs = {
    webAudio: vi.fn(async (_bytes: Uint8Array, gain: number) => {
      calls.push(`web ${gain}`);
      if (webAudio === 'throws') throw new Error('decode failed');
      return webAudio;
    }),
    plainPlayer: vi.fn(async (bytes: Uint8Array, mime: string) => {
      calls.push(`plain ${mime} ${bytes.length}`);
      if (plain === 'throws') throw new Error('refused');
    }),
  };
  return { fake, calls };
}

function storeWith(autoVoice: string | null) {
  const store = createMemoryStore();
  if (autoVoice !== null) store.write(StoreKeys.autoVoice, autoVoice);
  return store;
}

describe('speech playback', () => {
  it.each([
    [null, ['web 1.75']],
    ['true', ['web 1.75']],
    ['anything', ['web 1.75']],
    ['false', []],
  ])('with kavel.autoVoice %s it plays %j', async (stored, expected) => {
    const { fake, calls } = outputs(true);
    await playSpeech(AUDIO, 'audio/mpeg', fake, storeWith(stored));
    expect(calls).toEqual(expected);
  });

  it('plays nothing for empty or absent audio', async () => {
    const { fake, calls } = outputs(true);
    await playSpeech('', 'audio/mpeg', fake, storeWith(null));
    await playSpeech(undefined, undefined, fake, storeWith(null));
    expect(calls).toEqual([]);
  });

  it.each([false, 'throws'] as const)(
    'audio the decoder refuses (%s) goes to the plain player with its media type',
    async (web) => {
      const { fake, calls } = outputs(web);
      await playSpeech(AUDIO, 'audio/ogg', fake, storeWith(null));
      expect(calls).toEqual(['web 1.75', `plain audio/ogg ${atob(AUDIO).length}`]);
    },
  );

  it('defaults the media type to audio/mpeg and completes when neither player can play', async () => {
    const { fake, calls } = outputs(false, 'throws');
    await expect(playSpeech(AUDIO, '', fake, storeWith(null))).resolves.toBeUndefined();
    expect(calls[1]).toMatch(/^plain audio\/mpeg /);
  });

  it('completes silently for text that is not Base64', async () => {
    const { fake, calls } = outputs(true);
    await expect(playSpeech('%%%not base64%%%', 'audio/mpeg', fake, storeWith(null))).resolves.toBeUndefined();
    expect(calls).toEqual([]);
  });
});
