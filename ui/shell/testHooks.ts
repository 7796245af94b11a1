import { raise } from '../../core/events/bus';
import { runStore } from '../../core/store/stores';

declare global {
  interface Window {
    lumoraTest?: { raise: typeof raise; runStore: typeof runStore };
  }
}

/** Only in the end-to-end build: lets a browser test raise app-wide events and read the run store. */
export function installTestHooks(): void {
  window.lumoraTest = { raise, runStore };
}
