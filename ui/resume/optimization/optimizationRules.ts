/** A manual optimization request, as entered and as sent. */
export interface OptimizationRequest {
  service_type: ServiceTypeKey;
  work_experience: string;
  contact_mobile: string;
  contact_wechat: string;
  requirement: string;
}

export const SERVICE_TYPES = [
  { key: 'full', label: '整份简历深度优化' },
  { key: 'polish', label: '简历内容润色' },
  { key: 'targeted', label: '目标岗位定向优化' },
  { key: 'consult', label: '一对一简历咨询' },
] as const;
export type ServiceTypeKey = (typeof SERVICE_TYPES)[number]['key'];

// Plain hyphens: the same list as the editor's work years.
export const EXPERIENCE_OPTIONS = ['应届/在校', '1年以内', '1-3年', '3-5年', '5-10年', '10年以上'] as const;

export const LIMITS = { contact_mobile: 20, contact_wechat: 100, requirement: 1000 } as const;
export const SUBMITTED = '提交成功，专业顾问将尽快联系你';

/** A fresh form: the signed-in user's number when there is one. */
export function initialRequest(signedInMobile: unknown): OptimizationRequest {
  return {
    service_type: 'full',
    work_experience: '1-3年',
    contact_mobile: signedInMobile === undefined || signedInMobile === null ? '' : String(signedInMobile),
    contact_wechat: '',
    requirement: '',
  };
}

/** The first failing check's message, in the form's order; null when the request may be sent. */
export function checkRequest(request: OptimizationRequest): string | null {
  if (request.contact_mobile.replace(/\D/g, '').length < 11) return '请填写正确的联系手机号';
  if (request.contact_wechat.trim() === '') return '请填写联系微信';
  if (request.requirement.trim() === '') return '请填写优化需求';
  return null;
}
