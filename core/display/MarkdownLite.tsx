import type { ReactNode } from 'react';
import { parseMarkdownLite, type Block, type Span } from './markdownLiteTree';

function Spans({ spans }: { spans: Span[] }): ReactNode {
  return spans.map((span, i) => (span.bold ? <strong key={i}>{span.text}</strong> : <span key={i}>{span.text}</span>));
}

function BlockView({ block }: { block: Block }): ReactNode {
  switch (block.kind) {
    case 'heading':
      return (
        <div className={`md-heading md-h${block.level}`} role="heading" aria-level={block.level + 2}>
          <Spans spans={block.spans} />
        </div>
      );
    case 'bullet':
    case 'numbered':
      return (
        <div className="md-item">
          {block.kind === 'bullet' ? (
            <span className="md-dot" aria-hidden="true" />
          ) : (
            <strong className="md-number">{block.number}.</strong>
          )}
          <span>
            <Spans spans={block.spans} />
          </span>
        </div>
      );
    case 'paragraph':
      return (
        <p className="md-paragraph">
          <Spans spans={block.spans} />
        </p>
      );
    case 'blank':
      return <div className="md-blank" />;
  }
}

export function MarkdownLite({ text, className }: { text: string | null | undefined; className?: string }) {
  return (
    <div className={className ? `md ${className}` : 'md'}>
      {parseMarkdownLite(text).map((block, i) => (
        <BlockView key={i} block={block} />
      ))}
    </div>
  );
}
