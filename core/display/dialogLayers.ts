import { createContext, useEffect, useId, useSyncExternalStore, type ReactNode } from 'react';

// Open dialogs in opening order: the last one is on top and is where messages must appear,
// since everything under it sits behind the blurred layer.
let layers: readonly string[] = [];
const listeners = new Set<() => void>();

function publish(next: readonly string[]) {
  layers = next;
  listeners.forEach((listener) => listener());
}

function subscribeLayers(listener: () => void) {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

const readLayers = () => layers;

/** Registers a dialog for as long as it is shown; true while it is the topmost one. */
export function useDialogLayer(): boolean {
  const id = useId();
  useEffect(() => {
    publish([...layers, id]);
    return () => publish(layers.filter((layer) => layer !== id));
  }, [id]);
  const current = useSyncExternalStore(subscribeLayers, readLayers, readLayers);
  return current[current.length - 1] === id;
}

/** True while any dialog is open. */
export function useAnyDialogOpen(): boolean {
  return useSyncExternalStore(subscribeLayers, readLayers, readLayers).length > 0;
}

/** What the shell wants shown on top (its toast): the topmost dialog draws it inside its box. */
export const DialogNoticeContext = createContext<ReactNode>(null);
