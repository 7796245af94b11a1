import { shortDateTime } from '../../../core/display';
import { fullDateTime } from '../../../core/display/timeForms';
import type { InterviewRecord } from './interviewRecord';
import { SUMMARY_PENDING } from './interviewRecord';
import { deliveryFacts } from './deliveryRules';
import {
  durationText,
  readReview,
  scoreOf,
  speakerLabel,
  titleText,
  transcriptCounts,
  transcriptOf,
} from './recordsRules';

// Line breaks inside a service text would break a list item; they become spaces there.
const oneLine = (text: string) => text.replace(/\s*\n\s*/g, ' ').trim();

const list = (items: readonly string[]) =>
  items.length === 0 ? ['暂无真实分析内容'] : items.map((item) => `- ${oneLine(item)}`);

/** The whole review as a Markdown document: what the dialog shows, transcript included. */
export function reviewMarkdown(record: InterviewRecord): string {
  const review = readReview(record);
  const { entries, answers } = transcriptCounts(record);
  // A saved file outlives the year it was made in: its date carries the year.
  const date = fullDateTime(typeof record.create_datetime === 'string' ? record.create_datetime : '');
  const lines: string[] = [
    `# 面试复盘：${titleText(record)}`,
    '',
    ...(date ? [`- 面试时间：${date}`] : []),
    `- 综合评分：${scoreOf(record)}`,
    `- 面试时长：${durationText(record)}`,
    `- 对话轮次：${entries}`,
    `- 有效回答：${answers}`,
    '',
  ];
  if (review.dimensions.length > 0) {
    lines.push('## 五维能力表现', '');
    for (const d of review.dimensions)
      lines.push(`- **${oneLine(d.title)} · ${d.score}**${d.analysis ? `：${oneLine(d.analysis)}` : ''}`);
    lines.push('');
  }
  lines.push('## 总体评价', '', review.summary.trim() || SUMMARY_PENDING, '');
  if (review.delivery) {
    lines.push(
      '## 表达节奏',
      '',
      ...deliveryFacts(review.delivery).map((fact) => `- ${fact.label}：${fact.value}`),
      '',
    );
    if (review.delivery.tips.length > 0) lines.push('建议：', '', ...list(review.delivery.tips), '');
  }
  lines.push('## 表现亮点', '', ...list(review.highlights), '');
  lines.push('## 提升建议', '', ...list(review.improvements), '');
  if (review.answerFeedback.length > 0) {
    lines.push('## 逐题反馈', '');
    review.answerFeedback.forEach((f, i) => {
      lines.push(`### ${oneLine(f.question) || `第 ${i + 1} 题`}${f.score !== null ? ` · ${f.score} 分` : ''}`, '');
      if (f.quote) lines.push(`> ${oneLine(f.quote)}`, '');
      if (f.strength) lines.push(`- 亮点：${oneLine(f.strength)}`);
      if (f.fix) lines.push(`- 改进：${oneLine(f.fix)}`);
      lines.push('');
    });
  }
  const stronger = review.strongerAnswer;
  if (stronger) {
    lines.push('## 参考改写', '');
    if (stronger.question) lines.push(`**${oneLine(stronger.question)}**`, '');
    // Every line of a multi-line answer needs its own marker to stay inside the quote.
    if (stronger.original)
      lines.push('原回答：', '', ...stronger.original.split(/\r?\n/).map((line) => `> ${line}`.trimEnd()), '');
    lines.push(stronger.rewrite, '');
  }
  const transcript = transcriptOf(record);
  if (transcript.length > 0) {
    lines.push('## 面试文字内容', '');
    for (const entry of transcript) lines.push(`**${speakerLabel(entry)}**：`, '', entry.content.trim(), '');
  }
  return `${lines.join('\n').trimEnd()}\n`;
}

/** "面试复盘-前端工程师-0307-0905.md"; characters no file system takes become "_". */
export function reviewFileName(record: InterviewRecord): string {
  const date = shortDateTime(typeof record.create_datetime === 'string' ? record.create_datetime : '')
    .replace(/[/: ]/g, '')
    .replace(/^(\d{4})(\d{4})$/, '$1-$2');
  const title = titleText(record)
    // eslint-disable-next-line no-control-regex -- control characters are not allowed in file names
    .replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_')
    .slice(0, 40);
  return `面试复盘-${title}${date ? `-${date}` : ''}.md`;
}
