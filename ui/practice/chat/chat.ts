/** One turn of the smart answer chat; the conversation lives only on its page. */
export interface ChatMessage {
  role: 'user' | 'assistant';
  content: string;
}

export const NO_RESUME = '请先上传或在线创建简历';
export const RESUME_TOO_THIN = '在线简历尚未完善，请先补充基础信息和经历内容';
/** Letters and digits the stored profile must hold before a question may be sent. */
export const MIN_PROFILE_LETTERS = 30;
