// Window operations through the host. Loaded on first use (a separate chunk), as most pages
// never move, close or full-screen the window.
import { err, ok, type Result } from '../result';
import { failureText, hostObject } from './host-object';

const NO_HOST = '当前不在桌面应用中';

export async function startDragging(): Promise<void> {
  const host = hostObject();
  if (!host) throw NO_HOST;
  await host.window.startDragging();
}

export async function destroyWindow(): Promise<void> {
  const host = hostObject();
  if (host) await host.window.destroy();
}

export async function setFullscreen(on: boolean): Promise<Result<void>> {
  const host = hostObject();
  if (!host) return err(NO_HOST);
  try {
    await host.window.setFullscreen(on);
    return ok(undefined);
  } catch (reason) {
    return err(failureText(reason));
  }
}

export function listenCloseRequested(handler: () => void): Promise<() => void> {
  const host = hostObject();
  return host ? host.window.onCloseRequested(handler) : Promise.resolve(() => {});
}
