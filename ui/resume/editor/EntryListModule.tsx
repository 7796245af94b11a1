import { confirmBox } from '../../../core/host/bridge';
import { entryDeletePrompt } from './editorRules';
import { ChoiceField, DateField, TextField } from './fields';
import { OptimisableText } from './OptimisableText';
import { DEGREE_OPTIONS, MODULE_TITLES, type EntryListKey, type ResumeEntry, type ResumeProfile } from './profileModel';

type Change = (update: (form: ResumeProfile) => ResumeProfile) => void;

export const ENTRY_LABELS: Readonly<Record<EntryListKey, readonly [string, string, string]>> = {
  education: ['学校名称', '所学专业', '学历'],
  work: ['公司名称', '部门 / 行业', '职位'],
  internship: ['公司名称', '部门 / 行业', '职位'],
  projects: ['项目名称', '所属公司 / 项目类型', '参与角色'],
};

export function EntryListModule({ list, form, change }: { list: EntryListKey; form: ResumeProfile; change: Change }) {
  const title = MODULE_TITLES[list];
  const [nameLabel, secondaryLabel, roleLabel] = ENTRY_LABELS[list];
  const entries = form[list];

  const set = (id: string, member: keyof ResumeEntry) => (value: string) =>
    change((f) => ({
      ...f,
      [list]: f[list].map((entry) => (entry.id === id ? { ...entry, [member]: value } : entry)),
    }));

  const remove = async (id: string, n: number) => {
    if (!(await confirmBox(entryDeletePrompt(n, title)))) return;
    change((f) => ({ ...f, [list]: f[list].filter((entry) => entry.id !== id) }));
  };

  return (
    <div className="editor-entries">
      {entries.map((entry, index) => (
        <div key={entry.id} className="editor-entry" data-testid={`${list}-entry`}>
          <div className="editor-entry-head">
            <strong>
              {title} {index + 1}
            </strong>
            {entries.length > 1 && (
              <button type="button" className="btn-secondary" onClick={() => void remove(entry.id, index + 1)}>
                删除
              </button>
            )}
          </div>
          <div className="editor-grid">
            <TextField
              label={nameLabel}
              value={entry.name}
              max={50}
              placeholder={`请输入${nameLabel}`}
              onChange={set(entry.id, 'name')}
            />
            <TextField
              label={secondaryLabel}
              value={entry.secondary}
              max={50}
              placeholder={`请输入${secondaryLabel}`}
              onChange={set(entry.id, 'secondary')}
            />
            {list === 'education' ? (
              <ChoiceField
                label={roleLabel}
                value={entry.role}
                options={DEGREE_OPTIONS}
                empty="请选择学历"
                onChange={set(entry.id, 'role')}
              />
            ) : (
              <TextField
                label={roleLabel}
                value={entry.role}
                max={40}
                placeholder={`请输入${roleLabel}`}
                onChange={set(entry.id, 'role')}
              />
            )}
            <DateField label="开始时间" value={entry.start_date} onChange={set(entry.id, 'start_date')} />
            <DateField label="结束时间" value={entry.end_date} onChange={set(entry.id, 'end_date')} />
          </div>
          <div className="editor-field editor-field-wide">
            <span>详细内容</span>
            <OptimisableText
              label="详细内容"
              value={entry.content}
              placeholder={`填写${title}中的职责、成果和量化表现…`}
              onChange={set(entry.id, 'content')}
            />
          </div>
        </div>
      ))}
    </div>
  );
}
