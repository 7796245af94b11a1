// Shape of the bridge object that the host's page scripts install as `window.__LUMORA__`.
// Every call rejects with a plain failure text.

export interface OpenDialogOptions {
  readonly title: string;
  readonly multiple: boolean;
  readonly directory: boolean;
  readonly filters: readonly { readonly name: string; readonly extensions: readonly string[] }[];
}

export interface HostBridgeObject {
  readonly os: string;
  invoke(command: string, args: Record<string, unknown>): Promise<Uint8Array>;
  readonly dialog: {
    open(options: OpenDialogOptions): Promise<string | string[] | null>;
    message(text: string): Promise<void>;
    confirm(text: string): Promise<boolean>;
  };
  readonly shell: { open(address: string): Promise<void> };
  readonly window: {
    startDragging(): Promise<void>;
    toggleMaximize(): Promise<void>;
    close(): Promise<void>;
    destroy(): Promise<void>;
    setFullscreen(on: boolean): Promise<void>;
    onCloseRequested(handler: () => void): Promise<() => void>;
    call(operation: string, args?: Record<string, unknown>): Promise<unknown>;
  };
}

declare global {
  interface Window {
    __LUMORA__?: HostBridgeObject;
  }
}

/** The bridge object when running inside the desktop host; looked up at each use. */
export function hostObject(): HostBridgeObject | undefined {
  return typeof window === 'undefined' ? undefined : window.__LUMORA__;
}

/** Failures cross the bridge as plain texts; anything else is turned into one. */
export function failureText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}
