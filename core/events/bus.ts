// CONTRACT STUB — to be implemented (app-wide event bus).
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

export declare function raise<N extends EventName>(name: N, payload?: EventPayloads[N]): void;
/** Returns the function that removes the subscription. */
export declare function subscribe<N extends EventName>(name: N, handler: Handler<N>): () => void;
