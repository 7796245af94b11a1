import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { guardedPress } from '../../../core/actions/useInFlight';
import { EmptyView, HiddenPageHeading, MarkdownLite } from '../../../core/display';
import { runStore, StoreKeys } from '../../../core/store/stores';
import { Icon } from '../../../core/display/icons';
import type { PageContext } from '../../../core/page/pageContext';
import { readSelectedJob } from '../../../core/jobs/selectedJob';
import type { ChatMessage } from './chat';
import { canSend, effectiveJobId, jdLine, jobChoiceLabel, resumeGate } from './chatRules';
import { askSmartAnswer } from './chatService';
import './chat.css';

export function SmartAnswerPage({ jobs, resumes, fail, go }: PageContext) {
  const [chosen, setChosen] = useState(() => readSelectedJob(jobs));
  const [conversation, setConversation] = useState<ChatMessage[]>([]);
  const [input, setInput] = useState('');
  const [busy, setBusyState] = useState(false);
  // The answer being written, shown as it arrives.
  const [partial, setPartial] = useState('');
  // Ends the provider request when the page is left or the job changes.
  const pending = useRef<AbortController | null>(null);
  // The guard itself is a ref: two presses in one tick must not ask twice. Not the shared in-flight
  // hook, because switching jobs lets go of an unanswered question at once.
  const asking = useRef(false);
  const setBusy = (on: boolean) => {
    asking.current = on;
    setBusyState(on);
  };
  const endRef = useRef<HTMLDivElement>(null);

  const jobId = effectiveJobId(chosen, jobs);
  const job = jobs.find((candidate) => String(candidate.id) === jobId);
  // An answer to a question about another job must not land in the new conversation.
  const generation = useRef(0);

  useEffect(() => {
    endRef.current?.scrollIntoView?.({ block: 'end' });
  }, [conversation, busy, partial]);

  useEffect(() => () => pending.current?.abort(), []);

  const choose = (value: string) => {
    setChosen(value);
    runStore.write(StoreKeys.selectedJob, value);
    generation.current += 1;
    pending.current?.abort();
    setConversation([]);
    setPartial('');
    setBusy(false);
  };

  const send = async () => {
    const question = input.trim();
    if (question === '' || !job || asking.current) return;
    const refusal = resumeGate(resumes);
    if (refusal) {
      fail(refusal);
      return;
    }
    const history = conversation;
    setInput('');
    setConversation([...history, { role: 'user', content: question }]);
    setBusy(true);
    const asked = generation.current;
    const controller = new AbortController();
    pending.current = controller;
    setPartial('');
    const result = await askSmartAnswer(
      job.id,
      question,
      history,
      (piece) => {
        if (asked === generation.current) setPartial((shown) => shown + piece);
      },
      controller.signal,
    );
    if (asked !== generation.current) return;
    pending.current = null;
    setPartial('');
    if (result.ok) setConversation((current) => [...current, { role: 'assistant', content: result.value }]);
    else fail(result.error);
    setBusy(false);
  };

  const onKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    if (canSend(input, busy, job !== undefined)) void send();
  };

  return (
    <div className="chat-page">
      <HiddenPageHeading>智能回答</HiddenPageHeading>
      <header className="chat-header panel">
        <button type="button" className="btn-secondary chat-back" onClick={() => go('jobs')}>
          <Icon name="arrowRight" size={15} className="chat-back-icon" />
          返回岗位管理
        </button>
        <div className="chat-job">
          <select
            className="text-control"
            aria-label="目标岗位"
            value={jobId}
            onChange={(event) => choose(event.target.value)}
          >
            <option value="">选择目标岗位</option>
            {jobs.map((entry) => (
              <option key={String(entry.id)} value={String(entry.id)}>
                {jobChoiceLabel(entry)}
              </option>
            ))}
          </select>
          <p className="chat-jd" title={jdLine(job)}>
            <strong>JD 描述：</strong>
            {jdLine(job)}
          </p>
        </div>
      </header>

      {/* A log announces each new message; it scrolls, so it takes focus for the arrow keys. */}
      <section className="chat-conversation panel" role="log" aria-label="对话" tabIndex={0}>
        {conversation.length === 0 && !busy ? (
          <EmptyView
            icon={<Icon name="chat" size={26} />}
            title="开始一段面试回答对话"
            text="例如：帮我准备自我介绍，或分析这个岗位最可能追问的项目问题。"
          />
        ) : (
          <ul className="column-list chat-messages">
            {conversation.map((message, index) => (
              <li key={index} className={`chat-message chat-${message.role}`}>
                {message.role === 'user' ? (
                  <p className="chat-bubble">{message.content}</p>
                ) : (
                  <MarkdownLite text={message.content} className="chat-bubble" />
                )}
              </li>
            ))}
            {busy && partial !== '' && (
              <li className="chat-message chat-assistant" aria-busy="true">
                <MarkdownLite text={partial} className="chat-bubble" />
              </li>
            )}
          </ul>
        )}
        {busy && partial === '' && (
          <div className="chat-thinking" role="status">
            <Icon name="refresh" size={16} className="loading-icon" />
            正在结合岗位与简历思考…
          </div>
        )}
        <div ref={endRef} />
      </section>

      <footer className="chat-footer panel">
        <textarea
          className="text-control"
          rows={2}
          value={input}
          placeholder="输入问题，支持连续追问"
          aria-label="输入问题"
          onChange={(event) => setInput(event.target.value)}
          onKeyDown={onKey}
        />
        <button
          type="button"
          className="btn-primary chat-send"
          aria-label="发送"
          title="发送"
          // eslint-disable-next-line react-hooks/refs -- guardedPress keeps the handler for the click; no ref is read while drawing
          {...guardedPress(!canSend(input, busy, job !== undefined), () => void send(), busy)}
        >
          <Icon name="arrowRight" size={18} />
        </button>
      </footer>
    </div>
  );
}
