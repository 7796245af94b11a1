import { Dialog } from '../../../core/display';
import { GENDER_OPTIONS, canSaveProfile, type ProfileForm } from './profileRules';

export interface ProfileFormDialogProps {
  mobile: string;
  form: ProfileForm;
  saving: boolean;
  onChange: (form: ProfileForm) => void;
  onSave: () => void;
  onClose: () => void;
}

const TEXT_FIELDS: readonly { field: Exclude<keyof ProfileForm, 'gender'>; label: string; placeholder: string }[] = [
  { field: 'nickname', label: '昵称', placeholder: '请输入昵称' },
  { field: 'email', label: '邮箱', placeholder: '请输入邮箱' },
  { field: 'province', label: '省份', placeholder: '所在省份' },
  { field: 'city', label: '城市', placeholder: '所在城市' },
];

export function ProfileFormDialog({ mobile, form, saving, onChange, onSave, onClose }: ProfileFormDialogProps) {
  const textField = (index: number) => {
    const { field, label, placeholder } = TEXT_FIELDS[index]!;
    return (
      <label className="profile-field">
        <span>{label}</span>
        <input
          value={form[field]}
          placeholder={placeholder}
          onChange={(e) => onChange({ ...form, [field]: e.target.value })}
        />
      </label>
    );
  };
  return (
    <Dialog title="编辑个人资料" onClose={onClose} className="profile-dialog">
      <form
        className="profile-form"
        onSubmit={(event) => {
          event.preventDefault();
          if (canSaveProfile(form, saving)) onSave();
        }}
      >
        <label className="profile-field">
          <span>手机号</span>
          <input value={mobile} readOnly />
        </label>
        {textField(0)}
        <label className="profile-field">
          <span>性别</span>
          <select value={form.gender} onChange={(e) => onChange({ ...form, gender: e.target.value })}>
            {GENDER_OPTIONS.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </label>
        {textField(1)}
        {textField(2)}
        {textField(3)}
        {/* Busy keeps the focus on the button (marked, not disabled); the guard refuses a second save. */}
        <button
          type="submit"
          className="btn-primary"
          disabled={!saving && !canSaveProfile(form, saving)}
          aria-disabled={saving ? true : undefined}
          aria-busy={saving ? true : undefined}
        >
          {saving ? '保存中…' : '保存个人资料'}
        </button>
      </form>
    </Dialog>
  );
}
