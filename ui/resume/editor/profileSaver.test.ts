import { describe, expect, it } from 'vitest';
import { ok, err, type Result } from '../../../core/result';
import { readProfile, type ResumeProfile } from './profileModel';
import { ProfileSaver, canonicalJson } from './profileSaver';

/** A service whose answers the test releases one by one. */
function fakeService() {
  const calls: { path: string; name: string }[] = [];
  const pending: Array<() => void> = [];
  const answer = <T>(value: Result<T>) => new Promise<Result<T>>((resolve) => pending.push(() => resolve(value)));
  return {
    calls,
    release: async () => {
      pending.shift()?.();
      await new Promise((r) => setTimeout(r, 0));
    },
    send: {
      updateProfile: (id: string, profile: ResumeProfile) => {
        calls.push({ path: `update ${id}`, name: profile.name });
        return answer<unknown>(ok(null));
      },
      createOnline: (profile: ResumeProfile) => {
        calls.push({ path: 'create', name: profile.name });
        return answer(ok('41'));
      },
    },
  };
}

const form = (name: string) => ({ ...readProfile({}), name });
const reload = async () => undefined;

describe('profile saves', () => {
  it('run one at a time, send only the newest waiting form, and create only once', async () => {
    const service = fakeService();
    const saver = new ProfileSaver(service.send);
    const request = (name: string) =>
      saver.save('u', { profile: form(name), generation: 0, resumeId: () => '', reload });
    const first = request('甲');
    const second = request('乙');
    const third = request('丙');
    await new Promise((r) => setTimeout(r, 0));
    expect(service.calls).toEqual([{ path: 'create', name: '甲' }]);
    await service.release();
    await service.release();
    expect(await Promise.all([first, second, third])).toEqual([ok(undefined), ok(undefined), ok(undefined)]);
    expect(service.calls).toEqual([
      { path: 'create', name: '甲' },
      { path: 'update 41', name: '丙' },
    ]);
    // The resume page keeps the editor for the record it created itself, and only for that one.
    expect([saver.created('41'), saver.created('42'), saver.created('')]).toEqual([true, false, false]);
    saver.startingForm('other', null);
    expect(saver.created('41')).toBe(false);
  });

  it('keep the unsaved form for a rebuilt editor until it is stored, unless the stored profile was replaced', async () => {
    const service = fakeService();
    const saver = new ProfileSaver(service.send);
    const stored = { name: '旧' };
    expect(saver.startingForm('u', stored)).toBeNull();
    const typed = form('新');
    saver.markChanged('u', 0, typed);
    expect(saver.startingForm('u', stored)).toBe(typed);
    const saving = saver.save('u', { profile: typed, generation: 0, resumeId: () => '9', reload });
    await service.release();
    await saving;
    expect(saver.startingForm('u', typed)).toBeNull();
    saver.markChanged('u', 0, form('又改'));
    expect(saver.startingForm('u', { name: '页面填充' })).toBeNull();
    expect(saver.startingForm('other', stored)).toBeNull();
  });

  it('write a replacement after the running save, drop the waiting one, and ignore older editors', async () => {
    const service = fakeService();
    const saver = new ProfileSaver(service.send);
    const running = saver.save('u', { profile: form('甲'), generation: 0, resumeId: () => '9', reload });
    const waiting = saver.save('u', { profile: form('乙'), generation: 0, resumeId: () => '9', reload });
    const writes: string[] = [];
    const replaced = saver.replaceStored(
      'u',
      () => ({ name: '填充' }),
      async () => {
        writes.push('fill');
        return ok(null);
      },
    );
    await service.release();
    expect(await replaced).toEqual(ok(null));
    expect(await waiting).toEqual(ok(undefined));
    await running;
    expect(service.calls.map((c) => c.name)).toEqual(['甲']);
    expect(writes).toEqual(['fill']);
    expect(saver.generation).toBe(1);
    await saver.save('u', { profile: form('旧编辑器'), generation: 0, resumeId: () => '9', reload });
    expect(service.calls).toHaveLength(1);
  });

  it('let waiting saves go on when the replacement fails, and report a failed save', async () => {
    const service = fakeService();
    const saver = new ProfileSaver({ ...service.send, updateProfile: async () => err('网络不可用') });
    const failed = await saver.replaceStored(
      'u',
      () => ({}),
      async () => err('服务异常'),
    );
    expect(failed).toEqual(err('服务异常'));
    expect(await saver.save('u', { profile: form('甲'), generation: 0, resumeId: () => '9', reload })).toEqual(
      err('网络不可用'),
    );
  });

  it('compares stored profiles without regard to member order', () => {
    expect(canonicalJson({ b: [1, { d: 1, c: 2 }], a: null })).toBe(canonicalJson({ a: null, b: [1, { c: 2, d: 1 }] }));
  });
});
