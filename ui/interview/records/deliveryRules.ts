import type { Delivery } from './interviewRecord';

export interface DeliveryFact {
  label: string;
  value: string;
}

const fillerList = (delivery: Delivery) =>
  delivery.fillers.length === 0 ? '' : `（${delivery.fillers.map((f) => `${f.word}×${f.count}`).join('、')}）`;

/** The headline figures of the delivery section, in the order shown. */
export function deliveryFacts(delivery: Delivery): DeliveryFact[] {
  return [
    { label: '平均语速', value: `${Math.round(delivery.chars_per_minute)} 字/分钟` },
    { label: '口头语', value: `${delivery.filler_count} 次${fillerList(delivery)}` },
    { label: '过短回答', value: `${delivery.short_answers} 次` },
    { label: '过长回答', value: `${delivery.long_answers} 次` },
  ];
}

export function answerLengthText(length: string): string {
  if (length === 'short') return '过短';
  if (length === 'long') return '过长';
  return '适中';
}
