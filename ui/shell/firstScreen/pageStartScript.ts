import { ENTRY_ATTRIBUTE, STORED_SESSION_ATTRIBUTE } from './firstScreenMarks';

/**
 * A classic script for the head of the page. It marks a start with a stored access token, so the
 * page's signed-out screen stays hidden for a signed-in user until the interface has drawn the
 * workspace, and it starts the interface's module (named by its tag's entry attribute).
 *
 * A signed-out start shows the page's own copy of the sign-in screen, so the module waits until
 * that has been painted: evaluating and hydrating it first would hold the first frame back by the
 * whole script's cost. A signed-in start has nothing to show yet and starts the module at once.
 */
// A hidden or stalled view may never draw a frame; the interface must start regardless.
const FRAME_BACKSTOP_MS = 200;

export function pageStartScript(tokenKey: string): string {
  const entry = `document.currentScript.getAttribute(${JSON.stringify(ENTRY_ATTRIBUTE)})`;
  return [
    `(function(){var e=${entry},s=false;`,
    `try{s=!!localStorage.getItem(${JSON.stringify(tokenKey)})}catch(x){}`,
    `function go(){if(e){import(e);e=null}}`,
    `if(s){document.documentElement.setAttribute(${JSON.stringify(STORED_SESSION_ATTRIBUTE)},"");go();return}`,
    `if(document.visibilityState==="hidden"){go();return}`,
    `requestAnimationFrame(function(){setTimeout(go,0)});setTimeout(go,${FRAME_BACKSTOP_MS})})();\n`,
  ].join('');
}
