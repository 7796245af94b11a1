import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';

// The end-to-end build (vite --mode e2e) exposes test hooks; the product build drops this branch.
if (import.meta.env.MODE === 'e2e') void import('./testHooks').then((hooks) => hooks.installTestHooks());

const root = document.getElementById('root');
// The page error guard writes the only diagnostic line; React's own report of caught errors is muted.
if (root) createRoot(root, { onCaughtError: () => undefined }).render(<StrictMode><App /></StrictMode>);
