// CONTRACT STUB — to be implemented (persistent store, run store, preferences).
export const StoreKeys = {
  accessToken: 'kavel.desktop.accessToken',
  user: 'kavel.desktop.user',
  notifications: 'kavel.notifications',
  haptics: 'kavel.haptics',
  autoVoice: 'kavel.autoVoice',
  questionAnalysis: (id: string) => `kavel.question.analysis.${id}`,
  selectedJob: 'kavel.selectedJob',
} as const;
export type PreferenceKey = typeof StoreKeys.notifications | typeof StoreKeys.haptics | typeof StoreKeys.autoVoice;

export interface TextStore {
  read(key: string): string | null;
  write(key: string, value: string): void;
  remove(key: string): void;
}
/** Survives restarts (localStorage). */
export declare const persistentStore: TextStore;
/** Lives until the application exits (memory). */
export declare const runStore: TextStore;
/** On unless stored as exactly "false". */
export declare function readPreference(key: PreferenceKey): boolean;
/** Stores "true"/"false" and raises kavel:preferences. */
export declare function writePreference(key: PreferenceKey, on: boolean): void;
