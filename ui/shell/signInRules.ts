export const PHONE_DIGITS = 11;
export const CODE_DIGITS = 6;
export const CODE_COOLDOWN_SECONDS = 60;

/** Keeps only decimal digits, cut to the first `max` of them; typed and pasted text alike. */
export function digitsOnly(text: string, max: number): string {
  return text.replace(/[^0-9]/g, '').slice(0, max);
}

export function codeButtonText(countdown: number): string {
  return countdown > 0 ? `${countdown} 秒后重试` : '获取验证码';
}

/** The agreement box does not matter for the code. */
export function canRequestCode(phone: string, countdown: number): boolean {
  return countdown === 0 && phone.length === PHONE_DIGITS;
}

export function canSignIn(phone: string, code: string, busy: boolean): boolean {
  return !busy && phone.length === PHONE_DIGITS && code.length === CODE_DIGITS;
}

export const AGREEMENT_REQUIRED = '请先勾选同意用户协议和隐私政策';
