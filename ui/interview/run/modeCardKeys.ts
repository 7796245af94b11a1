import { MODE_CARDS, type InterviewMode } from './interview';

/**
 * The mode cards are a radio group: an arrow key chooses the neighbouring card (wrapping round),
 * Home and End the first and last. Null for any other key.
 */
export function modeAfterKey(current: InterviewMode, key: string): InterviewMode | null {
  const count = MODE_CARDS.length;
  const at = MODE_CARDS.findIndex((card) => card.mode === current);
  let next: number;
  switch (key) {
    case 'ArrowRight':
    case 'ArrowDown':
      next = (at + 1) % count;
      break;
    case 'ArrowLeft':
    case 'ArrowUp':
      next = (at - 1 + count) % count;
      break;
    case 'Home':
      next = 0;
      break;
    case 'End':
      next = count - 1;
      break;
    default:
      return null;
  }
  return MODE_CARDS[next]!.mode;
}
