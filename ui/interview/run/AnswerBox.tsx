import { useState } from 'react';
import { RoomIcon } from './icons';
import { answerText, sendsOnKey } from './interviewRules';

export function AnswerBox({ busy, onSend }: { busy: boolean; onSend: (text: string) => void }) {
  const [text, setText] = useState('');
  const canSend = !busy && answerText(text) !== '';
  const send = () => {
    if (!canSend) return;
    onSend(answerText(text));
    setText('');
  };
  return (
    <div className="interview-answer-box">
      <textarea
        rows={2}
        value={text}
        placeholder="输入你的回答，Enter 发送，Shift + Enter 换行"
        aria-label="你的回答"
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (!sendsOnKey(event.key, event.shiftKey, event.nativeEvent.isComposing)) return;
          event.preventDefault();
          send();
        }}
      />
      <button
        type="button"
        className="btn-primary interview-send"
        aria-label="发送"
        title="发送"
        disabled={!canSend}
        onClick={send}
      >
        <RoomIcon name="send" />
      </button>
    </div>
  );
}
