import { choiceValue, dateControlValue } from './editorRules';

// The single-line controls of the editor. Maximum lengths limit typing only: a longer stored or
// filled value is shown and saved whole.

interface TextProps { label: string; value: string; max: number; placeholder: string; onChange: (v: string) => void }

export function TextField({ label, value, max, placeholder, onChange }: TextProps) {
  return (
    <label className="editor-field">
      <span>{label}</span>
      <input type="text" value={value} maxLength={max} placeholder={placeholder} onChange={(e) => onChange(e.target.value)} />
    </label>
  );
}

interface ChoiceProps { label: string; value: string; options: readonly string[]; empty: string; onChange: (v: string) => void }

/** A value outside the options stays stored; the control then shows its empty choice. */
export function ChoiceField({ label, value, options, empty, onChange }: ChoiceProps) {
  return (
    <label className="editor-field">
      <span>{label}</span>
      <select value={choiceValue(value, options)} onChange={(e) => onChange(e.target.value)}>
        <option value="">{empty}</option>
        {options.map((option) => <option key={option} value={option}>{option}</option>)}
      </select>
    </label>
  );
}

interface DateProps { label: string; value: string; onChange: (v: string) => void }

/** A value that is not a full date stays stored; the control then shows no date. */
export function DateField({ label, value, onChange }: DateProps) {
  return (
    <label className="editor-field">
      <span>{label}</span>
      <input type="date" value={dateControlValue(value)} onChange={(e) => onChange(e.target.value)} />
    </label>
  );
}
