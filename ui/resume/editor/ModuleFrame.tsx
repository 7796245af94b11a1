import type { ReactNode } from 'react';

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
  return (
    <section className={`editor-module${on ? '' : ' editor-module-off'}`} data-module={moduleKey} aria-label={title}>
      <header className="editor-module-head">
        <div className="editor-module-title">
          <h4>{title}</h4>
          {subtitle !== undefined && <span className="muted">{subtitle}</span>}
        </div>
        <div className="editor-module-tools">
          {on && action}
          <button type="button" className="editor-tool" title="上移" aria-label="上移" disabled={first} onClick={() => onMove(-1)}>↑</button>
          <button type="button" className="editor-tool" title="下移" aria-label="下移" disabled={last} onClick={() => onMove(1)}>↓</button>
          <button type="button" className="editor-tool" disabled={!on} onClick={onFold}>{folded ? '展开' : '收起'}</button>
          <button
            type="button" role="switch" aria-checked={on} aria-label={`${title}开关`}
            className={`editor-switch${on ? ' editor-switch-on' : ''}`} onClick={onSwitch}
          >
            <span className="editor-switch-knob" />
          </button>
        </div>
      </header>
      {on && !folded && <div className="editor-module-body">{children}</div>}
    </section>
  );
}
