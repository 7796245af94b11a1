import { useRef, useState } from 'react';
import { showMessage } from '../../../core/host/bridge';
import { Icon } from '../../shell/icons';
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
  const [running, setRunning] = useState(false);
  const [suggestion, setSuggestion] = useState<string | null>(null);
  const frame = useRef<HTMLDivElement>(null);

  const optimize = async () => {
    setSuggestion(null);
    setRunning(true);
    try {
      const result = await optimizeText(value);
      if (result.ok) setSuggestion(result.value);
      else await showMessage(`AI 优化失败：${result.error}`);
    } finally {
      setRunning(false);
    }
  };

  // The panel belongs to the box: once the focus has settled outside box, button and panel, it closes.
  const closeWhenFocusLeaves = () => {
    setTimeout(() => {
      if (!frame.current?.contains(document.activeElement)) setSuggestion(null);
    }, 0);
  };

  return (
    <div className="editor-optimisable" ref={frame} onBlur={closeWhenFocusLeaves}>
      <textarea
        className="editor-textarea" value={value} placeholder={placeholder} aria-label={label}
        rows={textBoxRows(value)} onChange={(event) => onChange(event.target.value)}
      />
      <button
        type="button" className="btn-secondary editor-ai-button" disabled={running || value.trim() === ''}
        onClick={() => void optimize()}
      >
        <Icon name="sparkle" size={15} />{running ? '优化中…' : 'AI 一键优化'}
      </button>
      {suggestion !== null && (
        <div className="editor-suggestion" tabIndex={-1}>
          <div className="editor-suggestion-head">
            <strong>AI 优化建议</strong>
            <span className="muted">确认后再替换当前内容</span>
          </div>
          <p className="editor-suggestion-text">{suggestion}</p>
          <button
            type="button" className="btn-primary"
            onClick={() => { onChange(suggestion); setSuggestion(null); }}
          >
            一键填充
          </button>
        </div>
      )}
    </div>
  );
}
