import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type ReactNode } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { authenticated, user } from '../../../core/auth/session';
import { Icon } from '../../../core/display/icons';
import { useLatest } from '../../../core/hooks/useLatest';
import { addCloseTask } from '../../../core/page/closeTasks';
import type { PageContext } from '../../../core/page/pageContext';
import type { ResumeRecord } from '../resume';
import { isPdfResume } from '../resumeRules';
import { BasicModule } from './BasicModule';
import {
  AUTOSAVE_DELAY_MS,
  FILL_DONE_STATUS,
  SAVE_FAILED_STATUS,
  moveModule,
  savedStatus,
  savingStatus,
  type SaveKind,
} from './editorRules';
import { smartFill } from './editorService';
import { EntryListModule } from './EntryListModule';
import { HonorsModule } from './HonorsModule';
import { ModuleFrame } from './ModuleFrame';
import { OptimisableText } from './OptimisableText';
import {
  MODULE_TITLES,
  blankEntry,
  profileCompleteness,
  readProfile,
  textOf,
  type ModuleKey,
  type ResumeProfile,
} from './profileModel';
import { profileSaver } from './profileSaver';
import {
  EMPTY_FILL_ANSWER,
  NOT_ENOUGH_TEXT,
  NO_RESUME_TEXT,
  fillFailure,
  hasFillContent,
  longEnough,
  mergeFillAnswer,
  usableParsedText,
} from './smartFillRules';
import { TargetModule } from './TargetModule';
import './editor.css';

export interface ResumeEditorProps extends Pick<PageContext, 'resumes' | 'reload' | 'fail' | 'go'> {
  /** Inside the resume page; standing alone it offers the way back. */
  embedded: boolean;
}

const owner = (): string => textOf(user()?.mobile);

// The save status lives in the saver, which outlives the editor.
const subscribeStatus = (changed: () => void) => profileSaver.onStatus(changed);
const readStatus = () => profileSaver.status;

/**
 * The text of the uploaded file: the PDF's own text first, the stored text when the PDF gives too
 * little. When the file cannot be fetched or read, the stored text still serves; only without
 * one does the fill end with the failure.
 */
async function resumeText(record: ResumeRecord): Promise<{ ok: true; text: string } | { ok: false; error: string }> {
  let text = '';
  let failure = '';
  if (isPdfResume(record) && textOf(record.file_url) !== '') {
    const [{ loadResumeBytes }, { extractPdfText }] = await Promise.all([
      import('../pdf/loadResumeBytes'),
      import('../pdf/pdfText'),
    ]);
    const bytes = await loadResumeBytes(record);
    const extracted = bytes.ok ? await extractPdfText(bytes.value) : bytes;
    if (extracted.ok) text = extracted.value;
    else failure = extracted.error;
  }
  if (!longEnough(text)) {
    const stored = usableParsedText(record.parsed_text);
    if (stored !== '') text = stored;
  }
  if (longEnough(text)) return { ok: true, text };
  return { ok: false, error: failure || NOT_ENOUGH_TEXT };
}

export function ResumeEditor({ resumes, reload, fail, go, embedded }: ResumeEditorProps) {
  const current = resumes[0] as ResumeRecord | undefined;
  // Built once; a draft not yet stored wins over the stored record, so a rebuild never loses typing.
  const [form, setForm] = useState<ResumeProfile>(
    () => profileSaver.startingForm(owner(), current?.parsed_data) ?? readProfile(current?.parsed_data, user()?.mobile),
  );
  const status = useSyncExternalStore(subscribeStatus, readStatus);
  // The fill and the manual save: each refuses a second press, and neither starts while the other runs.
  const { running: pressed, run: runPressed } = useInFlight<'filling' | 'saving'>();
  const [tagInput, setTagInput] = useState('');

  const formRef = useRef(form);
  const generation = useRef(profileSaver.generation);
  const resumeId = useLatest(current === undefined ? '' : String(current.id));
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const mounted = useRef(false);
  const context = useLatest({ reload, fail });

  const save = useCallback(
    async (kind: SaveKind) => {
      const shown = generation.current;
      profileSaver.setStatus(shown, savingStatus(kind));
      const result = await profileSaver.save(owner(), {
        profile: formRef.current,
        generation: generation.current,
        resumeId: () => resumeId.current,
        reload: () => context.current.reload(),
      });
      profileSaver.setStatus(shown, result.ok ? savedStatus(kind, new Date()) : SAVE_FAILED_STATUS);
      if (!result.ok) context.current.fail(result.error);
    },
    [resumeId, context],
  );

  /** Sends a due autosave now instead of dropping it. */
  const flush = useCallback((): Promise<void> => {
    if (timer.current === null) return profileSaver.idle();
    clearTimeout(timer.current);
    timer.current = null;
    // Signing out takes the editor down too; there is nobody left to save for.
    if (!authenticated()) return profileSaver.idle();
    return save('auto').then(() => profileSaver.idle());
  }, [save]);

  const change = useCallback(
    (update: (f: ResumeProfile) => ResumeProfile) => {
      const next = update(formRef.current);
      formRef.current = next;
      setForm(next);
      profileSaver.markChanged(owner(), generation.current, next);
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = setTimeout(() => {
        timer.current = null;
        void save('auto');
      }, AUTOSAVE_DELAY_MS);
    },
    [save],
  );

  useEffect(() => {
    mounted.current = true;
    const hidden = () => {
      if (document.visibilityState === 'hidden') void flush();
    };
    const leaving = () => {
      void flush();
    };
    document.addEventListener('visibilitychange', hidden);
    window.addEventListener('pagehide', leaving);
    const removeCloseTask = addCloseTask(flush);
    return () => {
      mounted.current = false;
      document.removeEventListener('visibilitychange', hidden);
      window.removeEventListener('pagehide', leaving);
      removeCloseTask();
      void flush();
    };
  }, [flush]);

  const manualSave = () =>
    runPressed('saving', async () => {
      // The manual save sends the newest form, so a due autosave would only repeat it.
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
      await save('manual');
    });

  const fillFromResume = () =>
    runPressed('filling', async () => {
      if (!current) return fail(NO_RESUME_TEXT);
      try {
        const text = await resumeText(current);
        if (!text.ok) return fail(fillFailure(text.error));
        const answer = await smartFill(text.text);
        if (!answer.ok) return fail(fillFailure(answer.error));
        if (!hasFillContent(answer.value)) return fail(fillFailure(EMPTY_FILL_ANSWER));
        // A rebuilt editor (the page's own fill) has dropped this fill together with its result.
        if (!mounted.current) return;
        const filled = answer.value;
        change((f) => mergeFillAnswer(f, filled));
        profileSaver.setStatus(generation.current, FILL_DONE_STATUS);
      } catch (reason) {
        fail(fillFailure(reason instanceof Error ? reason.message : String(reason)));
      }
    });

  const percent = profileCompleteness(form);
  const order = form.module_order;

  const body = (key: ModuleKey): ReactNode => {
    switch (key) {
      case 'basic':
        return <BasicModule form={form} change={change} />;
      case 'target':
        return <TargetModule form={form} change={change} />;
      case 'honors':
        return <HonorsModule form={form} change={change} input={tagInput} setInput={setTagInput} />;
      case 'summary':
        return (
          <OptimisableText
            label="个人优势"
            value={form.summary}
            placeholder="概括个人优势、核心能力、职业方向和代表性成果…"
            onChange={(text) => change((f) => ({ ...f, summary: text }))}
          />
        );
      default:
        return <EntryListModule list={key} form={form} change={change} />;
    }
  };

  const subtitle = (key: ModuleKey): string | undefined => {
    if (key === 'basic') return '所有单行字段均有长度限制';
    if (key === 'honors') return '输入后按回车添加标签';
    if (key === 'education' || key === 'work' || key === 'internship' || key === 'projects')
      return `可添加多段${MODULE_TITLES[key]}`;
    return undefined;
  };

  const action = (key: ModuleKey): ReactNode => {
    if (key !== 'education' && key !== 'work' && key !== 'internship' && key !== 'projects') return undefined;
    return (
      <button
        type="button"
        className="btn-secondary editor-add"
        onClick={() => change((f) => ({ ...f, [key]: [...f[key], blankEntry()] }))}
      >
        <Icon name="plus" size={15} />
        新增{MODULE_TITLES[key]}
      </button>
    );
  };

  return (
    <div className={`resume-editor${embedded ? ' resume-editor-embedded' : ''}`}>
      <div className="panel editor-header">
        <div className="editor-heading">
          <h3>在线编辑简历</h3>
          <p className="muted" data-testid="save-status">
            {status}
          </p>
        </div>
        <div className="editor-meter" aria-label="资料完整度">
          <span>资料完整度 {percent}%</span>
          <div className="editor-meter-track">
            <div className="editor-meter-fill" style={{ width: `${percent}%` }} />
          </div>
        </div>
        <div className="editor-header-actions">
          <button
            type="button"
            className="btn-secondary"
            // eslint-disable-next-line react-hooks/refs -- guardedPress keeps the handler for the click; no ref is read while drawing
            {...guardedPress(pressed !== null, () => void fillFromResume(), pressed === 'filling')}
          >
            <Icon name="sparkle" size={15} />
            {pressed === 'filling' ? '识别中…' : '从已上传简历 AI 填充'}
          </button>
          <button
            type="button"
            className="btn-primary"
            // eslint-disable-next-line react-hooks/refs -- guardedPress keeps the handler for the click; no ref is read while drawing
            {...guardedPress(pressed !== null, () => void manualSave(), pressed === 'saving')}
          >
            {pressed === 'saving' ? (
              <>
                <span className="editor-spinner" aria-hidden />
                保存中…
              </>
            ) : (
              '保存'
            )}
          </button>
          {!embedded && (
            <button type="button" className="btn-secondary" onClick={() => go('resume')}>
              返回我的简历
            </button>
          )}
        </div>
      </div>
      {order.map((key, index) => (
        <ModuleFrame
          key={key}
          moduleKey={key}
          title={MODULE_TITLES[key]}
          subtitle={subtitle(key)}
          action={action(key)}
          on={form.module_settings[key]}
          folded={form.module_collapsed[key]}
          first={index === 0}
          last={index === order.length - 1}
          onMove={(step) => change((f) => ({ ...f, module_order: moveModule(f.module_order, key, step) }))}
          onFold={() =>
            change((f) => ({ ...f, module_collapsed: { ...f.module_collapsed, [key]: !f.module_collapsed[key] } }))
          }
          onSwitch={() =>
            change((f) => ({ ...f, module_settings: { ...f.module_settings, [key]: !f.module_settings[key] } }))
          }
        >
          {body(key)}
        </ModuleFrame>
      ))}
    </div>
  );
}
