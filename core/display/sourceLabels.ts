// The feature behind each usage entry, as the service names it.
const LABELS: Record<string, string> = {
  resume_analysis: 'AI分析简历',
  job_match: '岗位匹配度',
  resume_optimize: 'AI智能优化',
  job_collect: 'AI采集',
  jd_organize: 'JD智能整理',
  question_generate: '生成面试题',
  interview_chat: '模拟面试',
  interview_review: '面试复盘',
  smart_answer: '智能回答',
  smart_fill: 'AI简历填充',
};

export function sourceLabel(key: string | null | undefined): string {
  if (!key) return '其他';
  return Object.hasOwn(LABELS, key) ? LABELS[key]! : key;
}
