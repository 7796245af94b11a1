import { useState } from 'react';
import { guardedPress, useInFlight } from '../../../core/actions/useInFlight';
import { clear as clearSignIn, updateUser, user as storedUser, type UserRecord } from '../../../core/auth/session';
import { textOnly } from '../../../core/contract/payload';
import { Dialog, HiddenPageHeading, PanelTitle } from '../../../core/display';
import { Events, raise } from '../../../core/events/bus';
import { confirmBox, showMessage } from '../../../core/host/bridge';
import { Icon, type IconName } from '../../../core/display/icons';
import type { PageContext } from '../../../core/page/pageContext';
import { PreferencesDialog } from './PreferencesDialog';
import { ProfileFormDialog } from './ProfileFormDialog';
import {
  ACCOUNT_REMOVAL_QUESTION,
  FEEDBACK_SENT,
  avatarCharacter,
  canSendFeedback,
  displayName,
  formFromUser,
  mobileLine,
  readAgreement,
  saveBody,
  type Agreement,
  type AgreementKind,
  type ProfileForm,
} from './profileRules';
import { fetchAgreement, removeAccount, sendFeedback, updateProfile } from './profileService';
import './profile.css';

type OpenDialog =
  { kind: 'none' } | { kind: 'form' } | { kind: 'preferences' } | { kind: 'agreement'; agreement: Agreement };

export function ProfilePage({ reload }: PageContext) {
  const [shownUser, setShownUser] = useState<UserRecord>(() => storedUser() ?? {});
  const [form, setForm] = useState<ProfileForm>(() => formFromUser(storedUser()));
  const [feedback, setFeedback] = useState('');
  const saveGuard = useInFlight();
  const saving = saveGuard.running !== null;
  const feedbackGuard = useInFlight();
  const [dialog, setDialog] = useState<OpenDialog>({ kind: 'none' });
  const close = () => setDialog({ kind: 'none' });

  const save = () =>
    saveGuard.run('run', async () => {
      const body = saveBody(form);
      const result = await updateProfile(body);
      if (!result.ok) {
        await showMessage(result.error);
        return;
      }
      // An answer without the record still means the service took what was sent.
      const changes = result.value && typeof result.value === 'object' ? result.value : body;
      updateUser(changes);
      setShownUser((current) => ({ ...current, ...changes }));
      close();
    });

  const submitFeedback = () =>
    feedbackGuard.run('run', async () => {
      const result = await sendFeedback(feedback);
      if (!result.ok) {
        await showMessage(result.error);
        return;
      }
      setFeedback('');
      await showMessage(FEEDBACK_SENT);
      await reload();
    });

  const openAgreement = async (kind: AgreementKind) => {
    const result = await fetchAgreement(kind);
    if (result.ok) setDialog({ kind: 'agreement', agreement: readAgreement(result.value) });
    else await showMessage(result.error);
  };

  const removeUser = async () => {
    if (!(await confirmBox(ACCOUNT_REMOVAL_QUESTION))) return;
    const result = await removeAccount();
    if (!result.ok) {
      await showMessage(result.error);
      return;
    }
    clearSignIn();
    raise(Events.authExpired);
  };

  const settings: readonly { label: string; icon: IconName; danger?: boolean; act: () => void }[] = [
    { label: '使用偏好', icon: 'bell', act: () => setDialog({ kind: 'preferences' }) },
    { label: '隐私政策', icon: 'document', act: () => void openAgreement('privacy') },
    { label: '用户协议', icon: 'document', act: () => void openAgreement('terms') },
    { label: '注销用户', icon: 'trash', danger: true, act: () => void removeUser() },
  ];

  return (
    <div className="profile-page">
      <HiddenPageHeading>设置</HiddenPageHeading>
      <section className="panel profile-card">
        <span className="profile-avatar" aria-hidden="true">
          {avatarCharacter(shownUser)}
        </span>
        <div className="profile-identity">
          <h2>{displayName(shownUser)}</h2>
          <p className="muted">{mobileLine(shownUser)}</p>
        </div>
        <button type="button" className="btn-secondary" onClick={() => setDialog({ kind: 'form' })}>
          编辑个人资料
        </button>
      </section>
      <div className="profile-panels">
        <section className="panel profile-feedback">
          <PanelTitle title="意见反馈" subtitle="管理员回复会发送到通知中心" />
          <label className="profile-field">
            <span>反馈内容</span>
            <textarea
              rows={8}
              value={feedback}
              placeholder="请详细描述建议或问题，至少输入 5 个字…"
              onChange={(e) => setFeedback(e.target.value)}
            />
          </label>
          <button
            type="button"
            className="btn-primary"
            disabled={feedbackGuard.running === null && !canSendFeedback(feedback)}
            {...guardedPress(false, () => void submitFeedback(), feedbackGuard.running !== null)}
          >
            提交反馈
          </button>
        </section>
        <section className="panel profile-settings">
          <PanelTitle title="设置" />
          <ul>
            {settings.map((row) => (
              <li key={row.label}>
                <button
                  type="button"
                  className={row.danger ? 'profile-setting profile-setting-danger' : 'profile-setting'}
                  onClick={row.act}
                >
                  <Icon name={row.icon} size={18} />
                  <span>{row.label}</span>
                  <Icon name="chevronRight" size={16} className="profile-setting-arrow" />
                </button>
              </li>
            ))}
          </ul>
        </section>
      </div>
      {dialog.kind === 'form' && (
        <ProfileFormDialog
          mobile={textOnly(shownUser.mobile)}
          form={form}
          saving={saving}
          onChange={setForm}
          onSave={() => void save()}
          onClose={close}
        />
      )}
      {dialog.kind === 'preferences' && <PreferencesDialog onClose={close} />}
      {dialog.kind === 'agreement' && (
        <Dialog title={dialog.agreement.title} onClose={close} className="profile-dialog">
          <p className="profile-agreement">{dialog.agreement.content}</p>
        </Dialog>
      )}
    </div>
  );
}
