import type { MouseEvent, ReactNode } from 'react';

interface Props {
  moduleKey: string;
  title: string;
  subtitle?: string;
  action?: ReactNode;
  on: boolean;
  folded: boolean;
  first: boolean;
  last: boolean;
  onMove: (step: -1 | 1) => void;
  onFold: () => void;
  onSwitch: () => void;
  children: ReactNode;
}

/** One module of the editor: its head with the frame operations, and its body while open. */
export function ModuleFrame(props: Props) {
  const { moduleKey, title, subtitle, action, on, folded, first, last, onMove, onFold, onSwitch, children } = props;
  // The arrows stay focusable at the ends (a disabled button drops the focus), and the moved
  // module takes its pressed arrow along: the move itself takes the focus off it.
  const move = (step: -1 | 1, blocked: boolean) => (event: MouseEvent<HTMLButtonElement>) => {
    if (blocked) return;
    const button = event.currentTarget;
    onMove(step);
    requestAnimationFrame(() => button.focus());
  };
  return (
    <section className={`editor-module${on ? '' : ' editor-module-off'}`} data-module={moduleKey} aria-label={title}>
      <header className="editor-module-head">
        <div className="editor-module-title">
          <h4>{title}</h4>
          {subtitle !== undefined && <span className="muted">{subtitle}</span>}
        </div>
        <div className="editor-module-tools">
          {on && action}
          <button
            type="button"
            className="editor-tool"
            title="上移"
            aria-label="上移"
            aria-disabled={first || undefined}
            onClick={move(-1, first)}
          >
            ↑
          </button>
          <button
            type="button"
            className="editor-tool"
            title="下移"
            aria-label="下移"
            aria-disabled={last || undefined}
            onClick={move(1, last)}
          >
            ↓
          </button>
          <button
            type="button"
            className="editor-tool"
            disabled={!on}
            aria-expanded={on ? !folded : undefined}
            onClick={onFold}
          >
            {folded ? '展开' : '收起'}
          </button>
          <button
            type="button"
            role="switch"
            aria-checked={on}
            aria-label={`${title}开关`}
            className={`editor-switch${on ? ' editor-switch-on' : ''}`}
            onClick={onSwitch}
          >
            <span className="editor-switch-knob" />
          </button>
        </div>
      </header>
      {on && !folded && <div className="editor-module-body">{children}</div>}
    </section>
  );
}
