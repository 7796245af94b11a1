// The interface's way to the desktop host, with the plain-browser fallbacks.
//
// Window drag regions: mark an element with the attribute `data-drag-region` (any value but
// "false"). The host's page script then moves the window on a primary-button press directly on
// that element and toggles maximize on a double press; presses on elements inside it (text,
// buttons, inputs) are left to the page. Outside the host the attribute does nothing.
//
// Host presence is checked at each call, never cached: the bridge object comes and goes with
// the page.
import { RESUME_FILE_KINDS, RESUME_SIZE_LIMIT } from '../contract/constants';
import { err, ok, type Result } from '../result';
import { failureText, hostObject, type OpenDialogOptions } from './host-object';

export const DRAG_REGION_ATTRIBUTE = 'data-drag-region';

export interface OpenFileOptions {
  title: string;
  multiple: boolean;
  directory: boolean;
  filters: { name: string; extensions: string[] }[];
}

const NOT_IN_HOST = '当前不在桌面应用中，无法调用本机命令';

/** Checked at each use, not once. */
export function inHost(): boolean {
  return hostObject() !== undefined;
}

/** Runs a host command; its result is the bytes the host answered. */
export async function invokeCommand<T = Uint8Array>(
  command: string,
  args: Record<string, unknown>,
): Promise<Result<T>> {
  const host = hostObject();
  if (!host) return err(NOT_IN_HOST);
  try {
    return ok((await host.invoke(command, args)) as T);
  } catch (reason) {
    return err(failureText(reason));
  }
}

/** The native open-file dialog: the chosen path, a list when `multiple`, null when cancelled. */
export async function openFileDialog(options: OpenFileOptions): Promise<Result<string | string[] | null>> {
  const host = hostObject();
  if (!host) return err(NOT_IN_HOST);
  const frozen: OpenDialogOptions = Object.freeze({
    ...options,
    filters: Object.freeze(
      options.filters.map((f) => Object.freeze({ ...f, extensions: Object.freeze([...f.extensions]) })),
    ),
  });
  try {
    return ok(await host.dialog.open(frozen));
  } catch (reason) {
    return err(failureText(reason));
  }
}

const RESUME_DIALOG: OpenFileOptions = {
  title: '选择简历文件',
  multiple: false,
  directory: false,
  filters: [{ name: '简历文件（PDF、PNG、JPG）', extensions: RESUME_FILE_KINDS.map((kind) => kind.extension) }],
};

/** The type of the kind the extension names; JPEG for any other (the service reads the bytes anyway). */
function contentTypeFor(name: string): string {
  const dot = name.lastIndexOf('.');
  const extension = dot >= 0 ? name.slice(dot + 1).toLowerCase() : '';
  return RESUME_FILE_KINDS.find((kind) => kind.extension === extension)?.contentType ?? 'image/jpeg';
}

function fileNameOf(path: string): string {
  const segment = path.split(/[\\/]/).pop() ?? '';
  return segment === '' ? 'resume.pdf' : segment;
}

/**
 * Lets the user pick a resume file. Host: the native dialog, then `read_selected_file`;
 * browser: a plain file chooser. ok(null) when the user chose nothing; err(text) carries the
 * host's failure text for the toast.
 */
export async function pickResumeFile(): Promise<Result<File | null>> {
  if (!inHost()) return ok(await choosePlainFile());
  const picked = await openFileDialog(RESUME_DIALOG);
  if (!picked.ok) return picked;
  if (typeof picked.value !== 'string') return ok(null);
  const bytes = await readSelectedFile(picked.value);
  if (!bytes.ok) return bytes;
  const name = fileNameOf(picked.value);
  return ok(new File([bytes.value as Uint8Array<ArrayBuffer>], name, { type: contentTypeFor(name) }));
}

function choosePlainFile(): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = [
      ...RESUME_FILE_KINDS.map((kind) => `.${kind.extension}`),
      ...RESUME_FILE_KINDS.map((kind) => kind.contentType),
    ].join(',');
    input.style.display = 'none';
    const finish = (file: File | null) => {
      input.remove();
      resolve(file);
    };
    input.addEventListener('change', () => finish(input.files?.[0] ?? null), { once: true });
    input.addEventListener('cancel', () => finish(null), { once: true });
    document.body.append(input);
    input.click();
  });
}

export function readSelectedFile(path: string): Promise<Result<Uint8Array>> {
  return invokeCommand<Uint8Array>('read_selected_file', { path });
}

/** Host: `download_remote_file`; browser: a plain GET without credentials, with the same checks and texts. */
export async function downloadRemoteFile(url: string): Promise<Result<Uint8Array>> {
  if (inHost()) return invokeCommand<Uint8Array>('download_remote_file', { url });
  return plainDownload(url);
}

async function plainDownload(url: string): Promise<Result<Uint8Array>> {
  const valid = (url.length >= 7 && url.startsWith('http://')) || (url.length >= 8 && url.startsWith('https://'));
  if (!valid) return err('文件地址不是有效的 HTTP 地址');
  let response: Response;
  try {
    response = await fetch(url, { credentials: 'omit', headers: { accept: '*/*' } });
  } catch (reason) {
    return err(`无法连接简历文件服务：${failureText(reason)}`);
  }
  if (response.status < 200 || response.status > 299) {
    return err(`简历文件服务返回 ${response.status} ${response.statusText || '<unknown status code>'}`);
  }
  let body: ArrayBuffer;
  try {
    body = await response.arrayBuffer();
  } catch (reason) {
    return err(`读取简历文件失败：${failureText(reason)}`);
  }
  if (body.byteLength > RESUME_SIZE_LIMIT) return err('简历文件超过 20MB');
  return ok(new Uint8Array(body));
}

/** A modal message box; resolves when it is dismissed. */
export async function showMessage(text: unknown): Promise<void> {
  const host = hostObject();
  if (!host) {
    window.alert(String(text));
    return;
  }
  try {
    await host.dialog.message(String(text));
  } catch {
    // A box that cannot be shown has nothing left to wait for.
  }
}

/** A modal yes/no box; true only for yes. */
export async function confirmBox(question: string): Promise<boolean> {
  const host = hostObject();
  if (!host) return window.confirm(question);
  try {
    return await host.dialog.confirm(question);
  } catch {
    return false;
  }
}

let windowModule: Promise<typeof import('./window')> | undefined;
const windowOperations = () => (windowModule ??= import('./window'));

/** Moves the window with the pointer while the primary button is held. Rejects outside the host. */
export async function startDragging(): Promise<void> {
  if (!inHost()) throw NOT_IN_HOST;
  await (await windowOperations()).startDragging();
}

/**
 * While subscribed, every close request goes to the handler and the window stays until the
 * page destroys it. Returns the function that ends the subscription. Outside the host: no-op.
 */
export function onCloseRequested(handler: () => void): () => void {
  if (!inHost()) return () => {};
  let ended = false;
  let unlisten: (() => void) | undefined;
  void windowOperations()
    .then((ops) => ops.listenCloseRequested(handler))
    .then((stop) => {
      if (ended) stop();
      else unlisten = stop;
    })
    .catch(() => {});
  return () => {
    ended = true;
    unlisten?.();
  };
}

/** Closes the window at once, without another close request; the application ends. */
export async function destroyWindow(): Promise<void> {
  if (!inHost()) return;
  await (await windowOperations()).destroyWindow();
}

/** Host: the window covers the monitor; browser: the page's own full-screen facility. */
export async function setFullscreen(on: boolean): Promise<Result<void>> {
  if (inHost()) return (await windowOperations()).setFullscreen(on);
  try {
    if (on && !document.fullscreenElement) await document.documentElement.requestFullscreen();
    if (!on && document.fullscreenElement) await document.exitFullscreen();
    return ok(undefined);
  } catch (reason) {
    return err(failureText(reason));
  }
}
