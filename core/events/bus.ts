// App-wide event bus: parts talk through named events instead of holding references to each other.
export const Events = {
  authExpired: 'kavel:auth-expired',
  preferences: 'kavel:preferences',
  interviewActive: 'kavel:interview-active',
  interviewForceEnded: 'kavel:interview-force-ended',
  interviewPreserveFullscreen: 'kavel:interview-preserve-fullscreen',
} as const;
export type EventName = (typeof Events)[keyof typeof Events];
export interface EventPayloads {
  'kavel:auth-expired': undefined;
  'kavel:preferences': undefined;
  'kavel:interview-active': { id: string | number };
  'kavel:interview-force-ended': undefined;
  'kavel:interview-preserve-fullscreen': undefined;
}
export type Handler<N extends EventName> = (payload: EventPayloads[N]) => void;

const subscribers = new Map<EventName, Set<Handler<EventName>>>();

/** Calls every current subscriber of the name, in subscription order, before returning. */
export function raise<N extends EventName>(name: N, payload?: EventPayloads[N]): void {
  const handlers = subscribers.get(name);
  if (!handlers) return;
  // A handler may subscribe or unsubscribe while we run; work on a snapshot.
  for (const handler of [...handlers]) (handler as Handler<N>)(payload as EventPayloads[N]);
}

/** Returns the function that removes the subscription. */
export function subscribe<N extends EventName>(name: N, handler: Handler<N>): () => void {
  let handlers = subscribers.get(name);
  if (!handlers) subscribers.set(name, (handlers = new Set()));
  // Wrap so the same function subscribed twice is two subscriptions, each removable on its own.
  const entry: Handler<EventName> = (payload) => handler(payload as EventPayloads[N]);
  handlers.add(entry);
  return () => void handlers.delete(entry);
}
