import { useEffect, useRef, useState } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { Dialog, MarkdownLite } from '../../../core/display';
import { showMessage } from '../../../core/host/bridge';
import { persistentStore, StoreKeys } from '../../../core/store/stores';
import { IMPORTANCE_CHOICES, type AnswerAnalysis, type Importance, type Question } from './question';
import {
  canAnalyze,
  canSavePractice,
  importanceOf,
  parseStoredAnalysis,
  withEdit,
  withModelAnswer,
  withOwnAnswerBack,
  type AnswerDraft,
} from './questionRules';
import { analyzeAnswer, askModelAnswer, savePractice, setImportance, toggleFavorite } from './questionsService';
import { AnswerAnalysisView } from './AnswerAnalysisView';

interface PracticeDialogProps {
  /** The record as it was when the row was pressed; later reloads do not change the dialog. */
  question: Question;
  onClose: () => void;
  reload: () => Promise<void>;
}

type Running = 'answer' | 'analysis' | 'save';

export function PracticeDialog({ question, onClose, reload }: PracticeDialogProps) {
  const id = String(question.id);
  const openingImportance = importanceOf(question);
  const [draft, setDraft] = useState<AnswerDraft>(() => withEdit(String(question.user_answer ?? '')));
  const answer = draft.answer;
  const [editing, setEditing] = useState(() => String(question.user_answer ?? '') === '');
  const [analysis, setAnalysis] = useState<AnswerAnalysis | null>(() =>
    parseStoredAnalysis(persistentStore.read(StoreKeys.questionAnalysis(id))),
  );
  // One guard for the three actions; the favourite mark has its own, as it is not blocked by them.
  const { running, run } = useInFlight<Running>();
  const favoriteGuard = useInFlight();
  const [favorite, setFavorite] = useState(question.is_favorite === true);
  const [importance, setImportanceShown] = useState<Importance>(openingImportance);
  // The model answer as it is written; closing the dialog ends the request.
  const [partial, setPartial] = useState('');
  const pending = useRef<AbortController | null>(null);
  useEffect(() => () => pending.current?.abort(), []);

  const modelAnswer = () =>
    run('answer', async () => {
      const controller = new AbortController();
      pending.current = controller;
      setPartial('');
      const result = await askModelAnswer(
        question.id,
        (piece) => setPartial((shown) => shown + piece),
        controller.signal,
      );
      if (controller.signal.aborted) return;
      pending.current = null;
      setPartial('');
      if (!result.ok) return showMessage(result.error);
      setDraft((current) => withModelAnswer(current, result.value));
      setEditing(false);
    });

  const analyse = () =>
    run('analysis', async () => {
      const result = await analyzeAnswer(question.id, answer);
      if (!result.ok) return showMessage(result.error);
      setAnalysis(result.value.analysis);
      persistentStore.write(StoreKeys.questionAnalysis(id), JSON.stringify(result.value.raw));
    });

  const save = () =>
    run('save', async () => {
      const result = await savePractice(question.id, answer);
      if (!result.ok) return showMessage(result.error);
      await reload();
      onClose();
    });

  const flipFavorite = () =>
    favoriteGuard.run('run', async () => {
      const result = await toggleFavorite(question.id);
      if (!result.ok) return showMessage(result.error);
      setFavorite((current) => !current);
      await reload();
    });

  const changeImportance = async (value: Importance) => {
    setImportanceShown(value);
    const result = await setImportance(question.id, value);
    if (result.ok) return reload();
    setImportanceShown(openingImportance);
    await showMessage(result.error);
  };

  const busy = running !== null;
  const press = (kind: Running, action: () => Promise<unknown>, blocked = false) =>
    guardedPress(busy || blocked, () => void action(), running === kind);
  return (
    <Dialog title="面试题练习" onClose={onClose} className="practice-dialog">
      <div className="practice-head">
        <span className="practice-category">{String(question.category ?? '')}</span>
        <div className="practice-marks">
          <select
            className="text-control"
            aria-label="重要程度"
            value={importance}
            onChange={(event) => void changeImportance(Number(event.target.value) as Importance)}
          >
            {IMPORTANCE_CHOICES.map((entry) => (
              <option key={entry.value} value={entry.value}>
                {entry.label}
              </option>
            ))}
          </select>
          <button
            type="button"
            className={favorite ? 'btn-primary' : 'btn-secondary'}
            {...guardedPress(false, () => void flipFavorite(), favoriteGuard.running !== null)}
          >
            {favorite ? '★ 已收藏' : '☆ 收藏题目'}
          </button>
        </div>
      </div>
      <h2 className="practice-title">{String(question.content ?? '')}</h2>

      <section className="practice-section">
        <h4>参考思路</h4>
        {String(question.answer_guide ?? '') === '' ? (
          <p className="muted-line">暂无参考思路</p>
        ) : (
          <MarkdownLite text={String(question.answer_guide)} />
        )}
      </section>

      <section className="practice-section">
        <div className="practice-answer-head">
          <h4>我的回答</h4>
          <span className="practice-spacer" />
          {draft.replaced !== null && (
            <button type="button" className="btn-secondary practice-toggle" onClick={() => setDraft(withOwnAnswerBack)}>
              恢复我的回答
            </button>
          )}
          <button
            type="button"
            className="btn-secondary practice-toggle"
            onClick={() => setEditing((current) => !current)}
          >
            {editing ? '完成编辑' : '编辑回答'}
          </button>
        </div>
        {running === 'answer' && partial !== '' ? (
          <div aria-busy="true">
            <MarkdownLite text={partial} className="practice-answer-view" />
          </div>
        ) : editing ? (
          <textarea
            className="text-control practice-answer"
            rows={9}
            value={answer}
            aria-label="我的回答"
            placeholder="支持 Markdown：**加粗**、# 标题、- 列表、1. 有序列表…"
            onChange={(event) => setDraft(withEdit(event.target.value))}
          />
        ) : answer === '' ? (
          <p className="muted-line">暂未填写回答</p>
        ) : (
          <MarkdownLite text={answer} className="practice-answer-view" />
        )}
      </section>

      <div className="practice-actions">
        <button
          type="button"
          className="btn-secondary"
          // eslint-disable-next-line react-hooks/refs -- guardedPress keeps the handler for the click; no ref is read while drawing
          {...press('answer', modelAnswer)}
        >
          {running === 'answer' ? 'AI 正在回答…' : 'AI 回答'}
        </button>
        <button
          type="button"
          className="btn-secondary"
          disabled={!busy && !canAnalyze(answer)}
          {...press('analysis', analyse)}
        >
          {running === 'analysis' ? '正在分析回答…' : analysis ? '再次分析' : '分析我的回答'}
        </button>
        <span className="practice-spacer" />
        <button
          type="button"
          className="btn-primary"
          disabled={!busy && !canSavePractice(answer)}
          {...press('save', save)}
        >
          {running === 'save' ? '正在保存…' : '保存练习'}
        </button>
      </div>

      {analysis && <AnswerAnalysisView analysis={analysis} />}
    </Dialog>
  );
}
