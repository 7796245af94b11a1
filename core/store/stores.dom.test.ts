// @vitest-environment jsdom
import { expect, it } from 'vitest';
import { StoreKeys, persistentStore, runStore } from './stores';

it('keeps the persistent store in localStorage and the run store out of it', () => {
  persistentStore.write(StoreKeys.haptics, 'false');
  runStore.write(StoreKeys.selectedJob, '42');
  expect(localStorage.getItem(StoreKeys.haptics)).toBe('false');
  expect(localStorage.getItem(StoreKeys.selectedJob)).toBeNull();
  expect(runStore.read(StoreKeys.selectedJob)).toBe('42');
  persistentStore.remove(StoreKeys.haptics);
  expect(localStorage.getItem(StoreKeys.haptics)).toBeNull();
});
