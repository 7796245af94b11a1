import { err, ok, type Result } from '../../../core/result';
import { createOnline, updateProfile } from './editorService';
import { INITIAL_STATUS } from './editorRules';
import type { ResumeProfile } from './profileModel';

// Saves of the online resume, one at a time for the whole application.
//
// The queue lives outside the editor so that it outlives it: leaving the page, the shell's loading
// view or a rebuild take the editor down while a save may still be running or due. Only the newest
// waiting form is sent after the running save (an older one would only be overwritten), so saves
// never arrive out of order, and the first save of a user without a resume creates it once: every
// later save goes to that record.
//
// The queue also keeps the newest working form until it is stored (the draft): an editor built while
// changes are unsaved starts from it instead of the stored record. The save status text lives here
// too, so that a rebuilt editor goes on showing how the last save ended.

export interface SaveRequest {
  profile: ResumeProfile;
  /** The saver's generation when the requesting editor was built; older ones no longer save. */
  generation: number;
  /** The current resume of the latest data reload, read when the save is sent. */
  resumeId: () => string;
  reload: () => Promise<void>;
}

interface Waiting {
  request: SaveRequest;
  settle: Array<(result: Result<void>) => void>;
}

/** Key-order-free text of a JSON value, to tell whether the stored profile changed under us. */
export function canonicalJson(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonicalJson).join(',')}]`;
  if (typeof value === 'object' && value !== null) {
    const entries = Object.entries(value as Record<string, unknown>)
      .filter(([, v]) => v !== undefined)
      .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${entries.map(([k, v]) => `${JSON.stringify(k)}:${canonicalJson(v)}`).join(',')}}`;
  }
  return JSON.stringify(value ?? null);
}

export class ProfileSaver {
  private running: Promise<void> | null = null;
  private waiting: Waiting | null = null;
  private createdId = '';
  private owner = '';
  private draft: ResumeProfile | null = null;
  /** The stored profile as this application last read or wrote it. */
  private knownStored = '';
  /** Raised when the stored profile is replaced as a whole; editors built before stop saving. */
  private epoch = 0;
  /** Saves wait while a replacement is being written. */
  private holding = false;
  private statusText = INITIAL_STATUS;
  private readonly listeners = new Set<(text: string) => void>();

  constructor(private readonly send = { updateProfile, createOnline }) {}

  /** Forgets everything kept for another user. */
  private forUser(owner: string): void {
    if (owner === this.owner) return;
    this.owner = owner;
    this.createdId = '';
    this.draft = null;
    this.knownStored = '';
    this.statusText = INITIAL_STATUS;
  }

  get status(): string {
    return this.statusText;
  }

  /** Shows the text in every editor of this generation, now and when built later. */
  setStatus(generation: number, text: string): void {
    if (generation !== this.epoch) return;
    this.statusText = text;
    this.listeners.forEach((listener) => listener(text));
  }

  onStatus(listener: (text: string) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /**
   * The form an editor should start from: the unsaved draft of this user, unless the stored profile
   * was replaced by someone else (the resume page's fill) since this application last saw it.
   */
  startingForm(owner: string, storedProfile: unknown): ResumeProfile | null {
    this.forUser(owner);
    const stored = canonicalJson(storedProfile ?? null);
    if (this.draft && (stored === this.knownStored || stored === canonicalJson(this.draft))) return this.draft;
    this.draft = null;
    this.knownStored = stored;
    return null;
  }

  /** The working form changed and is not stored yet. */
  markChanged(owner: string, generation: number, profile: ResumeProfile): void {
    this.forUser(owner);
    if (generation === this.epoch) this.draft = profile;
  }

  /** Resolves once this form, or a newer one sent in its place, is stored (or failed). */
  save(owner: string, request: SaveRequest): Promise<Result<void>> {
    this.forUser(owner);
    return new Promise((resolve) => {
      if (request.generation !== this.epoch) return resolve(ok(undefined));
      if (this.waiting) {
        this.waiting.request = request;
        this.waiting.settle.push(resolve);
      } else {
        this.waiting = { request, settle: [resolve] };
      }
      if (!this.running && !this.holding) this.running = this.drain();
    });
  }

  get generation(): number {
    return this.epoch;
  }

  /** Whether this record is the one the first save of this user created. */
  created(resumeId: string): boolean {
    return resumeId !== '' && resumeId === this.createdId;
  }

  /**
   * Writes a profile that replaces the stored one as a whole (the resume page's fill), after the
   * running save and before any waiting one. When it succeeds, what the editors had not stored yet is
   * dropped with them: the user asked for the replacement.
   */
  async replaceStored<T>(owner: string, profile: () => unknown, write: () => Promise<Result<T>>): Promise<Result<T>> {
    this.forUser(owner);
    this.holding = true;
    let result: Result<T>;
    try {
      await this.idle();
      result = await write();
    } finally {
      this.holding = false;
    }
    if (result.ok) {
      this.epoch += 1;
      this.draft = null;
      this.setStatus(this.epoch, INITIAL_STATUS);
      this.knownStored = canonicalJson(profile());
      const dropped = this.waiting;
      this.waiting = null;
      dropped?.settle.forEach((resolve) => resolve(ok(undefined)));
    } else if (this.waiting && !this.running) {
      this.running = this.drain();
    }
    return result;
  }

  /** Resolves when nothing is running or waiting. */
  async idle(): Promise<void> {
    while (this.running) await this.running;
  }

  get busy(): boolean {
    return this.running !== null;
  }

  private async drain(): Promise<void> {
    try {
      // A replacement being written holds the waiting save back until it is done.
      while (this.waiting && !this.holding) {
        const { request, settle } = this.waiting;
        this.waiting = null;
        const result = await this.store(request);
        settle.forEach((resolve) => resolve(result));
      }
    } finally {
      this.running = null;
    }
  }

  private async store({ profile, resumeId, reload }: SaveRequest): Promise<Result<void>> {
    try {
      const id = resumeId() || this.createdId;
      if (id !== '') {
        const result = await this.send.updateProfile(id, profile);
        if (!result.ok) return err(result.error);
      } else {
        const result = await this.send.createOnline(profile);
        if (!result.ok) return err(result.error);
        this.createdId = result.value;
      }
      this.knownStored = canonicalJson(profile);
      if (this.draft === profile) this.draft = null;
      await reload();
      return ok(undefined);
    } catch (reason) {
      return err(reason instanceof Error ? reason.message : String(reason));
    }
  }
}

export const profileSaver = new ProfileSaver();
