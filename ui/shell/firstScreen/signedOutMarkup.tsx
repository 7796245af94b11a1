// Built for Node at interface build time: the markup of the signed-out screen, drawn into the
// page so a new user sees it before the script has loaded. The script then hydrates it, so it
// must be the same tree the interface renders for a signed-out start.
import { renderToString } from 'react-dom/server';
import { SignIn } from '../SignIn';

export function signedOutMarkup(): string {
  return renderToString(<SignIn onSignedIn={() => undefined} />);
}
