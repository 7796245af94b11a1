import { confirmBox } from '../../../core/host/bridge';
import { addTag, removeTag, tagDeletePrompt } from './editorRules';
import type { ResumeProfile } from './profileModel';

type Change = (update: (form: ResumeProfile) => ResumeProfile) => void;

interface Props {
  form: ResumeProfile;
  change: Change;
  /** The text being typed: not part of the profile, never saved. */
  input: string;
  setInput: (text: string) => void;
}

export function HonorsModule({ form, change, input, setInput }: Props) {
  const add = () => {
    const next = addTag(form.honors, input);
    if (next.length !== form.honors.length) change((f) => ({ ...f, honors: addTag(f.honors, input) }));
    setInput('');
  };

  const remove = async (tag: string) => {
    if (!(await confirmBox(tagDeletePrompt(tag)))) return;
    change((f) => ({ ...f, honors: removeTag(f.honors, tag) }));
  };

  return (
    <div className="editor-honors">
      <div className="editor-tag-input">
        <input
          type="text"
          value={input}
          maxLength={40}
          placeholder="例如：英语六级、PMP、一等奖学金"
          aria-label="荣誉证书"
          onChange={(e) => setInput(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
              e.preventDefault();
              add();
            }
          }}
        />
        <button type="button" className="btn-secondary" onClick={add}>
          添加
        </button>
      </div>
      <div className="editor-tags">
        {form.honors.map((tag, index) => (
          <span key={`${tag}-${index}`} className="tag editor-tag">
            {tag}
            <button type="button" aria-label={`删除${tag}`} onClick={() => void remove(tag)}>
              ×
            </button>
          </span>
        ))}
      </div>
    </div>
  );
}
