import { useRef } from 'react';
import { confirmBox } from '../../../core/host/bridge';
import { Icon } from '../../../core/display/icons';
import { CUSTOM_FIELD_DELETE_PROMPT } from './editorRules';
import { ChoiceField, DateField, TextField } from './fields';
import { downscalePhoto, PHOTO_TYPES } from './photo';
import { GENDER_OPTIONS, newId, WORK_YEARS_OPTIONS, type ResumeProfile } from './profileModel';

type Change = (update: (form: ResumeProfile) => ResumeProfile) => void;

export function BasicModule({ form, change }: { form: ResumeProfile; change: Change }) {
  const chooser = useRef<HTMLInputElement>(null);
  const set = (key: 'name' | 'mobile' | 'email' | 'gender' | 'birthdate' | 'work_years') => (value: string) =>
    change((f) => ({ ...f, [key]: value }));

  const takePhoto = async (file: File | undefined) => {
    if (!file) return;
    const photo = await downscalePhoto(file);
    if (photo.ok) change((f) => ({ ...f, avatar: photo.value }));
  };

  const removeCustomField = async (id: string) => {
    if (!(await confirmBox(CUSTOM_FIELD_DELETE_PROMPT))) return;
    change((f) => ({ ...f, custom_fields: f.custom_fields.filter((field) => field.id !== id) }));
  };

  const setCustom = (id: string, member: 'title' | 'value', text: string) =>
    change((f) => ({
      ...f,
      custom_fields: f.custom_fields.map((field) => (field.id === id ? { ...field, [member]: text } : field)),
    }));

  return (
    <div className="editor-basic">
      <button type="button" className="editor-photo" onClick={() => chooser.current?.click()}>
        {form.avatar !== '' ? (
          <img src={form.avatar} alt="简历头像" />
        ) : (
          <>
            <Icon name="plus" size={20} />
            <span>上传头像</span>
          </>
        )}
      </button>
      <input
        ref={chooser}
        type="file"
        accept={PHOTO_TYPES}
        hidden
        data-testid="photo-input"
        onChange={(event) => {
          void takePhoto(event.target.files?.[0]);
          event.target.value = '';
        }}
      />
      <div className="editor-basic-fields">
        <div className="editor-grid">
          <TextField label="姓名" value={form.name} max={20} placeholder="请输入姓名" onChange={set('name')} />
          <TextField
            label="联系电话"
            value={form.mobile}
            max={20}
            placeholder="请输入联系电话"
            onChange={set('mobile')}
          />
          <TextField
            label="电子邮箱"
            value={form.email}
            max={60}
            placeholder="请输入电子邮箱"
            onChange={set('email')}
          />
          <ChoiceField
            label="性别"
            value={form.gender}
            options={GENDER_OPTIONS}
            empty="请选择性别"
            onChange={set('gender')}
          />
          <DateField label="出生年月" value={form.birthdate} onChange={set('birthdate')} />
          <ChoiceField
            label="工作年限"
            value={form.work_years}
            options={WORK_YEARS_OPTIONS}
            empty="请选择工作年限"
            onChange={set('work_years')}
          />
        </div>
        {form.custom_fields.map((field) => (
          <div key={field.id} className="editor-custom-row" data-testid="custom-field">
            <input
              type="text"
              value={field.title}
              maxLength={20}
              placeholder="自定义标题"
              onChange={(e) => setCustom(field.id, 'title', e.target.value)}
            />
            <input
              type="text"
              value={field.value}
              maxLength={100}
              placeholder="请输入内容"
              onChange={(e) => setCustom(field.id, 'value', e.target.value)}
            />
            <button type="button" className="btn-secondary" onClick={() => void removeCustomField(field.id)}>
              删除
            </button>
          </div>
        ))}
        <button
          type="button"
          className="btn-secondary editor-add"
          onClick={() =>
            change((f) => ({ ...f, custom_fields: [...f.custom_fields, { id: newId(), title: '', value: '' }] }))
          }
        >
          <Icon name="plus" size={15} />
          添加自定义字段
        </button>
      </div>
    </div>
  );
}
