import { StrictMode } from 'react';
import { createRoot, hydrateRoot } from 'react-dom/client';
import { authenticated } from '../../core/auth/session';
import { App } from './App';
import { PRERENDERED_ATTRIBUTE } from './firstScreen/firstScreenMarks';

// The end-to-end build (vite --mode e2e) exposes test hooks; the product build drops this branch.
if (import.meta.env.MODE === 'e2e') void import('./testHooks').then((hooks) => hooks.installTestHooks());

const root = document.getElementById('root');
if (root) {
  const app = (
    <StrictMode>
      <App />
    </StrictMode>
  );
  // The page error guard writes the only diagnostic line; React's own report of caught errors is muted.
  const options = { onCaughtError: () => undefined };
  // The build drew the signed-out screen into the page: a signed-out start takes it over as it
  // is, a signed-in one (whose copy stayed hidden) draws the workspace instead.
  if (root.hasAttribute(PRERENDERED_ATTRIBUTE) && !authenticated()) {
    hydrateRoot(root, app, options);
  } else {
    root.replaceChildren();
    createRoot(root, options).render(app);
  }
  root.removeAttribute(PRERENDERED_ATTRIBUTE);
}
