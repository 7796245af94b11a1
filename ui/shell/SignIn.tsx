import { useEffect, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { post } from '../../core/api/client';
import { save, type UserRecord } from '../../core/auth/session';
import { startDragging } from '../../core/host/bridge';
import { DRAG_REGION_ATTRIBUTE, isDragExcluded } from './dragRegion';
// The mark drawn at 56 and 36 px: a 1024 px original cost the first screen a large decode and scale.
import logoUrl from './assets/logo-mark.png';
import {
  AGREEMENT_REQUIRED,
  CODE_COOLDOWN_SECONDS,
  CODE_DIGITS,
  PHONE_DIGITS,
  canRequestCode,
  canSignIn,
  codeButtonText,
  digitsOnly,
} from './signInRules';
import './sign-in.css';

const FEATURES = ['AI 岗位与简历分析', '沉浸式模拟面试', '个性化面试预测'];

/** Built afresh each time it is shown: empty fields, box not ticked, no countdown. */
export function SignIn({ onSignedIn }: { onSignedIn: () => void }) {
  const [phone, setPhone] = useState('');
  const [code, setCode] = useState('');
  const [agreed, setAgreed] = useState(false);
  const [countdown, setCountdown] = useState(0);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const codeAvailable = canRequestCode(phone, countdown);
  const signInAvailable = canSignIn(phone, code, busy);

  // One steady one-second tick while the countdown runs.
  const counting = countdown > 0;
  useEffect(() => {
    if (!counting) return;
    const timer = window.setInterval(() => setCountdown((seconds) => Math.max(0, seconds - 1)), 1000);
    return () => window.clearInterval(timer);
  }, [counting]);

  const requestCode = async () => {
    if (!canRequestCode(phone, countdown)) return;
    setError('');
    const result = await post('send_phone_sms_code/', { mobile: phone }, { authenticated: false });
    if (result.ok) setCountdown(CODE_COOLDOWN_SECONDS);
    else setError(result.error);
  };

  const submit = async () => {
    if (!canSignIn(phone, code, busy)) return;
    if (!agreed) {
      setError(AGREEMENT_REQUIRED);
      return;
    }
    setBusy(true);
    setError('');
    const result = await post<UserRecord>('phone_login/', { mobile: phone, sms_code: code }, { authenticated: false });
    setBusy(false);
    if (result.ok) {
      save((result.value ?? {}) as UserRecord);
      onSignedIn();
    } else {
      setError(result.error);
    }
  };

  const submitOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.nativeEvent.isComposing) void submit();
  };

  // The strip's own rule besides the page script's: a primary press outside any control drags.
  const dragFromStrip = (event: MouseEvent<HTMLDivElement>) => {
    if (event.button !== 0 || isDragExcluded(event.target)) return;
    void startDragging().catch(() => undefined);
  };

  return (
    <div className="sign-in">
      <div className="sign-in-drag-strip" {...{ [DRAG_REGION_ATTRIBUTE]: '' }} onMouseDown={dragFromStrip} />
      <div className="sign-in-backdrop" aria-hidden="true" />
      <main className="sign-in-card">
        <div className="sign-in-brand">
          <img className="sign-in-logo" src={logoUrl} alt="Lumora" width={56} height={56} />
          <div>
            <h1>Lumora</h1>
            <p>从岗位分析到模拟面试，陪你轻松拿下心仪 offer</p>
          </div>
        </div>
        <ul className="sign-in-features">
          {FEATURES.map((feature) => (
            <li key={feature} className="tag">
              {feature}
            </li>
          ))}
        </ul>
        <label className="sign-in-field">
          <span>手机号</span>
          <input
            type="text"
            inputMode="numeric"
            autoComplete="tel"
            placeholder="请输入手机号"
            value={phone}
            onChange={(event) => setPhone(digitsOnly(event.target.value, PHONE_DIGITS))}
            onKeyDown={submitOnEnter}
          />
        </label>
        {/* The label names the field alone: wrapped round the code button it would also carry the countdown. */}
        <div className="sign-in-field">
          <label htmlFor="sign-in-code">验证码</label>
          <div className="sign-in-code-row">
            <input
              id="sign-in-code"
              type="text"
              inputMode="numeric"
              autoComplete="one-time-code"
              placeholder="6 位验证码"
              value={code}
              onChange={(event) => setCode(digitsOnly(event.target.value, CODE_DIGITS))}
              onKeyDown={submitOnEnter}
            />
            {/* Unavailable, not disabled, during the countdown: the focus stays on it after a press. */}
            <button
              type="button"
              className="btn-secondary sign-in-code-button"
              aria-disabled={!codeAvailable || undefined}
              onClick={() => void requestCode()}
            >
              {codeButtonText(countdown)}
            </button>
          </div>
        </div>
        <label className="sign-in-agreement">
          <input type="checkbox" checked={agreed} onChange={(event) => setAgreed(event.target.checked)} />
          <span>我已阅读并同意用户协议和隐私政策</span>
        </label>
        {error !== '' && (
          <p className="sign-in-error" role="alert">
            {error}
          </p>
        )}
        <button
          type="button"
          className="btn-primary sign-in-submit"
          aria-disabled={!signInAvailable || undefined}
          aria-busy={busy || undefined}
          onClick={() => void submit()}
        >
          {busy ? '正在登录…' : '手机号登录'}
        </button>
      </main>
    </div>
  );
}
