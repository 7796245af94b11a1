/** Marks an element as a window drag region for the host's page script. */
export { DRAG_REGION_ATTRIBUTE } from '../../core/host/bridge';
/** Marks an element as never starting a window drag. */
export const NO_DRAG_ATTRIBUTE = 'data-no-drag';

// Push buttons, text inputs, text areas, links, selection lists and anything marked as excluded.
const EXCLUDED = `button, input, textarea, a, select, [${NO_DRAG_ATTRIBUTE}]`;

/** Whether a press on this element must not start a window drag. */
export function isDragExcluded(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  return target.closest(EXCLUDED) !== null;
}
