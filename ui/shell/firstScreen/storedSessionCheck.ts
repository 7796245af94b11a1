import { STORED_SESSION_ATTRIBUTE } from './firstScreenMarks';

/**
 * A classic script for the head of the page: it runs before the body is drawn and marks a start
 * with a stored access token, so the page's signed-out screen stays hidden for a signed-in user
 * until the interface has drawn the workspace.
 */
export function storedSessionCheck(tokenKey: string): string {
  return `try{if(localStorage.getItem(${JSON.stringify(tokenKey)}))document.documentElement.setAttribute(${JSON.stringify(STORED_SESSION_ATTRIBUTE)},"")}catch(e){}\n`;
}
