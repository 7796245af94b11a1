import { ChoiceField, TextField } from './fields';
import { AVAILABLE_DATE_OPTIONS, type ResumeProfile } from './profileModel';

type Change = (update: (form: ResumeProfile) => ResumeProfile) => void;

export function TargetModule({ form, change }: { form: ResumeProfile; change: Change }) {
  const set = (key: 'target_title' | 'intended_city' | 'expected_salary' | 'available_date') => (value: string) =>
    change((f) => ({ ...f, [key]: value }));
  return (
    <div className="editor-grid">
      <TextField
        label="求职岗位"
        value={form.target_title}
        max={40}
        placeholder="请输入求职岗位"
        onChange={set('target_title')}
      />
      <TextField
        label="意向城市"
        value={form.intended_city}
        max={30}
        placeholder="请输入意向城市"
        onChange={set('intended_city')}
      />
      <TextField
        label="期望薪资"
        value={form.expected_salary}
        max={30}
        placeholder="请输入期望薪资"
        onChange={set('expected_salary')}
      />
      <ChoiceField
        label="入职时间"
        value={form.available_date}
        options={AVAILABLE_DATE_OPTIONS}
        empty="请选择入职时间"
        onChange={set('available_date')}
      />
    </div>
  );
}
