// The three button kinds; their look lives in theme.css.
export type ButtonKind = 'primary' | 'secondary' | 'danger';
export const buttonClass = (kind: ButtonKind): string => `btn-${kind}`;
