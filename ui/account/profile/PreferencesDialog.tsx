import { useState } from 'react';
import { Dialog } from '../../../core/display';
import { readPreference, writePreference, type PreferenceKey } from '../../../core/store/stores';
import { PREFERENCES } from './profileRules';

/** Each switch is stored the moment it changes; there is no save button. */
export function PreferencesDialog({ onClose }: { onClose: () => void }) {
  const [values, setValues] = useState(() => new Map(PREFERENCES.map((p) => [p.key, readPreference(p.key)])));
  const toggle = (key: PreferenceKey, on: boolean) => {
    writePreference(key, on);
    setValues((current) => new Map(current).set(key, on));
  };
  return (
    <Dialog title="使用偏好" onClose={onClose} className="profile-dialog">
      <ul className="profile-preferences">
        {PREFERENCES.map((preference) => (
          <li key={preference.key}>
            <label>
              <span className="profile-preference-text">
                <strong>{preference.title}</strong>
                <small className="muted">{preference.line}</small>
              </span>
              <input
                type="checkbox"
                role="switch"
                className="profile-switch"
                aria-label={preference.title}
                checked={values.get(preference.key) ?? true}
                onChange={(e) => toggle(preference.key, e.target.checked)}
              />
            </label>
          </li>
        ))}
      </ul>
    </Dialog>
  );
}
