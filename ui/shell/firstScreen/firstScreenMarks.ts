// Names shared by the build step that draws the first screen into the page and by the
// interface that takes it over.

/** On the root while it holds the build's signed-out screen. */
export const PRERENDERED_ATTRIBUTE = 'data-prerendered';
/** Set on <html> before the body is drawn when an access token is stored. */
export const STORED_SESSION_ATTRIBUTE = 'data-stored-session';
/** On the start script's tag: the address of the interface's module. */
export const ENTRY_ATTRIBUTE = 'data-entry';
