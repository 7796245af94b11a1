// CONTRACT STUB — to be implemented (interface-to-host bridge, with browser fallbacks).
import type { Result } from '../result';

export interface OpenFileOptions {
  title: string;
  multiple: boolean;
  directory: boolean;
  filters: { name: string; extensions: string[] }[];
}

/** Checked at each use, not once. */
export declare function inHost(): boolean;
export declare function invokeCommand<T = unknown>(command: string, args: Record<string, unknown>): Promise<Result<T>>;
/** Host: native dialog path; browser: a plain file chooser. Null when cancelled. */
export declare function pickResumeFile(): Promise<{ name: string; bytes: Uint8Array } | null>;
export declare function readSelectedFile(path: string): Promise<Result<Uint8Array>>;
export declare function downloadRemoteFile(url: string): Promise<Result<Uint8Array>>;
export declare function showMessage(text: unknown): Promise<void>;
export declare function confirmBox(question: string): Promise<boolean>;
export declare function startDragging(): Promise<void>;
/** While subscribed, every close request goes to the handler and the window stays. */
export declare function onCloseRequested(handler: () => void): () => void;
export declare function destroyWindow(): Promise<void>;
export declare function setFullscreen(on: boolean): Promise<Result<void>>;
