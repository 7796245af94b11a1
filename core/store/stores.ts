// Persistent store, run store and the preference rule. Every key the interface keeps lives here.
import { Events, raise } from '../events/bus';

export const StoreKeys = {
  accessToken: 'kavel.desktop.accessToken',
  user: 'kavel.desktop.user',
  notifications: 'kavel.notifications',
  haptics: 'kavel.haptics',
  autoVoice: 'kavel.autoVoice',
  questionAnalysis: (id: string) => `kavel.question.analysis.${id}`,
  selectedJob: 'kavel.selectedJob',
  /** The running interview's id, mode and counter, so a run the window lost can be taken up again. */
  interviewRun: 'kavel.interviewRun',
} as const;
export type PreferenceKey = typeof StoreKeys.notifications | typeof StoreKeys.haptics | typeof StoreKeys.autoVoice;

export interface TextStore {
  read(key: string): string | null;
  write(key: string, value: string): void;
  remove(key: string): void;
}

export function createMemoryStore(): TextStore {
  const values = new Map<string, string>();
  return {
    read: (key) => values.get(key) ?? null,
    write: (key, value) => void values.set(key, value),
    remove: (key) => void values.delete(key),
  };
}

// Outside a page (unit tests, tools) there is no localStorage; a memory store keeps the same behaviour for one run.
function createLocalStore(): TextStore {
  const fallback = createMemoryStore();
  const storage = (): Storage | null => (typeof localStorage === 'undefined' ? null : localStorage);
  return {
    read: (key) => {
      const s = storage();
      return s ? s.getItem(key) : fallback.read(key);
    },
    write: (key, value) => {
      const s = storage();
      if (s) s.setItem(key, value);
      else fallback.write(key, value);
    },
    remove: (key) => {
      const s = storage();
      if (s) s.removeItem(key);
      else fallback.remove(key);
    },
  };
}

/** Survives restarts (localStorage). */
export const persistentStore: TextStore = createLocalStore();
/** Lives until the application exits (memory). */
export const runStore: TextStore = createMemoryStore();

/** On unless stored as exactly "false". */
export function readPreference(key: PreferenceKey): boolean {
  return persistentStore.read(key) !== 'false';
}

/** Stores "true"/"false" and raises kavel:preferences. */
export function writePreference(key: PreferenceKey, on: boolean): void {
  persistentStore.write(key, on ? 'true' : 'false');
  raise(Events.preferences);
}
