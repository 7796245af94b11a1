import { useState } from 'react';
import { Dialog, MarkdownLite } from '../../../core/display';
import { showMessage } from '../../../core/host/bridge';
import { persistentStore, StoreKeys } from '../../../core/store/stores';
import { IMPORTANCE_CHOICES, type AnswerAnalysis, type Importance, type Question } from './question';
import { canAnalyze, canSavePractice, importanceOf, parseStoredAnalysis } from './questionRules';
import { analyzeAnswer, askModelAnswer, savePractice, setImportance, toggleFavorite } from './questionsService';
import { AnswerAnalysisView } from './AnswerAnalysisView';

interface PracticeDialogProps {
  /** The record as it was when the row was pressed; later reloads do not change the dialog. */
  question: Question;
  onClose: () => void;
  reload: () => Promise<void>;
}

type Running = 'answer' | 'analysis' | 'save' | null;

export function PracticeDialog({ question, onClose, reload }: PracticeDialogProps) {
  const id = String(question.id);
  const openingImportance = importanceOf(question);
  const [answer, setAnswer] = useState(() => String(question.user_answer ?? ''));
  const [editing, setEditing] = useState(() => String(question.user_answer ?? '') === '');
  const [analysis, setAnalysis] = useState<AnswerAnalysis | null>(() =>
    parseStoredAnalysis(persistentStore.read(StoreKeys.questionAnalysis(id))));
  const [running, setRunning] = useState<Running>(null);
  const [favorite, setFavorite] = useState(question.is_favorite === true);
  const [importance, setImportanceShown] = useState<Importance>(openingImportance);

  const run = async (kind: Exclude<Running, null>, work: () => Promise<void>) => {
    if (running) return;
    setRunning(kind);
    try {
      await work();
    } finally {
      setRunning(null);
    }
  };

  const modelAnswer = () => run('answer', async () => {
    const result = await askModelAnswer(question.id);
    if (!result.ok) return showMessage(result.error);
    setAnswer(result.value);
    setEditing(false);
  });

  const analyse = () => run('analysis', async () => {
    const result = await analyzeAnswer(question.id, answer);
    if (!result.ok) return showMessage(result.error);
    setAnalysis(result.value.analysis);
    persistentStore.write(StoreKeys.questionAnalysis(id), JSON.stringify(result.value.raw));
  });

  const save = () => run('save', async () => {
    const result = await savePractice(question.id, answer);
    if (!result.ok) return showMessage(result.error);
    await reload();
    onClose();
  });

  const flipFavorite = async () => {
    const result = await toggleFavorite(question.id);
    if (!result.ok) return showMessage(result.error);
    setFavorite((current) => !current);
    await reload();
  };

  const changeImportance = async (value: Importance) => {
    setImportanceShown(value);
    const result = await setImportance(question.id, value);
    if (result.ok) return reload();
    setImportanceShown(openingImportance);
    await showMessage(result.error);
  };

  const busy = running !== null;
  return (
    <Dialog title="面试题练习" onClose={onClose} className="practice-dialog">
      <div className="practice-head">
        <span className="practice-category">{String(question.category ?? '')}</span>
        <div className="practice-marks">
          <select
            className="text-control" aria-label="重要程度" value={importance}
            onChange={(event) => void changeImportance(Number(event.target.value) as Importance)}
          >
            {IMPORTANCE_CHOICES.map((entry) => <option key={entry.value} value={entry.value}>{entry.label}</option>)}
          </select>
          <button type="button" className={favorite ? 'btn-primary' : 'btn-secondary'} onClick={() => void flipFavorite()}>
            {favorite ? '★ 已收藏' : '☆ 收藏题目'}
          </button>
        </div>
      </div>
      <h2 className="practice-title">{String(question.content ?? '')}</h2>

      <section className="practice-section">
        <h4>参考思路</h4>
        {String(question.answer_guide ?? '') === ''
          ? <p className="muted-line">暂无参考思路</p>
          : <MarkdownLite text={String(question.answer_guide)} />}
      </section>

      <section className="practice-section">
        <div className="practice-answer-head">
          <h4>我的回答</h4>
          <button type="button" className="btn-secondary practice-toggle" onClick={() => setEditing((current) => !current)}>
            {editing ? '完成编辑' : '编辑回答'}
          </button>
        </div>
        {editing ? (
          <textarea
            className="text-control practice-answer" rows={9} value={answer} aria-label="我的回答"
            placeholder="支持 Markdown：**加粗**、# 标题、- 列表、1. 有序列表…"
            onChange={(event) => setAnswer(event.target.value)}
          />
        ) : answer === '' ? (
          <p className="muted-line">暂未填写回答</p>
        ) : (
          <MarkdownLite text={answer} className="practice-answer-view" />
        )}
      </section>

      <div className="practice-actions">
        <button type="button" className="btn-secondary" disabled={busy} onClick={() => void modelAnswer()}>
          {running === 'answer' ? 'AI 正在回答…' : 'AI 回答'}
        </button>
        <button type="button" className="btn-secondary" disabled={busy || !canAnalyze(answer)} onClick={() => void analyse()}>
          {running === 'analysis' ? '正在分析回答…' : analysis ? '再次分析' : '分析我的回答'}
        </button>
        <span className="practice-spacer" />
        <button type="button" className="btn-primary" disabled={busy || !canSavePractice(answer)} onClick={() => void save()}>
          {running === 'save' ? '正在保存…' : '保存练习'}
        </button>
      </div>

      {analysis && <AnswerAnalysisView analysis={analysis} />}
    </Dialog>
  );
}
