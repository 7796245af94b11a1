import { PAGE_HEADING_ATTRIBUTE } from '../../core/display';

/** The first stop of Tab: past the sidebar to the page, whose heading takes the focus. */
export function SkipLink({ target }: { target: string }) {
  return (
    <a
      className="skip-link"
      href={`#${target}`}
      onClick={(event) => {
        // Focus moves by hand: the address of the window stays as it is.
        event.preventDefault();
        const area = document.getElementById(target);
        const heading = document.querySelector<HTMLElement>(`[${PAGE_HEADING_ATTRIBUTE}]`);
        (heading ?? area)?.focus({ preventScroll: true });
      }}
    >
      跳到页面内容
    </a>
  );
}
