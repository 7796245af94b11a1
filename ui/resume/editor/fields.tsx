import { choiceValue, dateControlValue, keptValueNote } from './editorRules';

// The single-line controls of the editor. Maximum lengths limit typing only: a longer stored or
// filled value is shown and saved whole.

interface TextProps {
  label: string;
  value: string;
  max: number;
  placeholder: string;
  onChange: (v: string) => void;
}

export function TextField({ label, value, max, placeholder, onChange }: TextProps) {
  return (
    <label className="editor-field">
      <span>{label}</span>
      <input
        type="text"
        value={value}
        maxLength={max}
        placeholder={placeholder}
        onChange={(e) => onChange(e.target.value)}
      />
    </label>
  );
}

interface ChoiceProps {
  label: string;
  value: string;
  options: readonly string[];
  empty: string;
  onChange: (v: string) => void;
}

/** A value the control shows nothing for, written beside it. */
function KeptValue({ note }: { note: string }) {
  return note === '' ? null : <small className="editor-kept-value">{note}</small>;
}

/** A value outside the options stays stored; the control then shows its empty choice and the value beside it. */
export function ChoiceField({ label, value, options, empty, onChange }: ChoiceProps) {
  const shown = choiceValue(value, options);
  return (
    <label className="editor-field">
      <span>{label}</span>
      <select value={shown} onChange={(e) => onChange(e.target.value)}>
        <option value="">{empty}</option>
        {options.map((option) => (
          <option key={option} value={option}>
            {option}
          </option>
        ))}
      </select>
      <KeptValue note={keptValueNote(value, shown)} />
    </label>
  );
}

interface DateProps {
  label: string;
  value: string;
  onChange: (v: string) => void;
}

/** A value that is not a full date stays stored; the control then shows no date and the value beside it. */
export function DateField({ label, value, onChange }: DateProps) {
  const shown = dateControlValue(value);
  return (
    <label className="editor-field">
      <span>{label}</span>
      <input type="date" value={shown} onChange={(e) => onChange(e.target.value)} />
      <KeptValue note={keptValueNote(value, shown)} />
    </label>
  );
}
