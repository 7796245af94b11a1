// Build-time settings injected by vite.config.ts.
declare const __LUMORA_API_BASE__: string;
