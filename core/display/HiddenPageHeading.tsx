import { PAGE_HEADING_ATTRIBUTE } from './pageHeading';

/** The page's name for assistive technology where the top bar shows none; focus lands here after a page change. */
export function HiddenPageHeading({ children }: { children: string }) {
  return (
    <h1 className="visually-hidden" tabIndex={-1} {...{ [PAGE_HEADING_ATTRIBUTE]: '' }}>
      {children}
    </h1>
  );
}
