import { useRef, useState } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { showMessage } from '../../../core/host/bridge';
import { Icon } from '../../../core/display/icons';
import { textBoxRows } from './editorRules';
import { optimizeText } from './editorService';

interface Props {
  value: string;
  placeholder: string;
  label: string;
  onChange: (text: string) => void;
}

/** A multi-line box with an AI rewrite whose suggestion the user takes over on purpose. */
export function OptimisableText({ value, placeholder, label, onChange }: Props) {
  const guard = useInFlight();
  const running = guard.running !== null;
  const [suggestion, setSuggestion] = useState<string | null>(null);
  const frame = useRef<HTMLDivElement>(null);

  const optimize = () =>
    guard.run('run', async () => {
      setSuggestion(null);
      const result = await optimizeText(value);
      if (result.ok) setSuggestion(result.value);
      else await showMessage(`AI 优化失败：${result.error}`);
    });

  // The panel belongs to the box: once the focus has settled outside box, button and panel, it closes.
  const closeWhenFocusLeaves = () => {
    setTimeout(() => {
      if (!frame.current?.contains(document.activeElement)) setSuggestion(null);
    }, 0);
  };

  return (
    <div className="editor-optimisable" ref={frame} onBlur={closeWhenFocusLeaves}>
      <textarea
        className="editor-textarea"
        value={value}
        placeholder={placeholder}
        aria-label={label}
        rows={textBoxRows(value)}
        onChange={(event) => onChange(event.target.value)}
      />
      <button
        type="button"
        className="btn-secondary editor-ai-button"
        disabled={!running && value.trim() === ''}
        {...guardedPress(false, () => void optimize(), running)}
      >
        <Icon name="sparkle" size={15} />
        {running ? '优化中…' : 'AI 一键优化'}
      </button>
      {suggestion !== null && (
        <div className="editor-suggestion" tabIndex={-1}>
          <div className="editor-suggestion-head">
            <strong>AI 优化建议</strong>
            <span className="muted">确认后再替换当前内容</span>
          </div>
          <p className="editor-suggestion-text">{suggestion}</p>
          <button
            type="button"
            className="btn-primary"
            onClick={() => {
              onChange(suggestion);
              setSuggestion(null);
            }}
          >
            一键填充
          </button>
        </div>
      )}
    </div>
  );
}
