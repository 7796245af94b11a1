import { describe, expect, it } from 'vitest';
import { parseLine, parseMarkdownLite, type Block } from './markdownLiteTree';

const plain = (text: string) => ({ text, bold: false });
const bold = (text: string) => ({ text, bold: true });

describe('markdown-lite lines', () => {
  it.each<[string, Block]>([
    ['## 项目经历', { kind: 'heading', level: 2, spans: [plain('项目经历')] }],
    ['# 总结', { kind: 'heading', level: 1, spans: [plain('总结')] }],
    ['###\u3000小标题', { kind: 'heading', level: 3, spans: [plain('小标题')] }],
    ['##项目经历', { kind: 'paragraph', spans: [plain('##项目经历')] }],
    ['#### 四级', { kind: 'paragraph', spans: [plain('#### 四级')] }],
    ['- **沟通**能力强', { kind: 'bullet', spans: [bold('沟通'), plain('能力强')] }],
    ['*   星号条目', { kind: 'bullet', spans: [plain('星号条目')] }],
    ['3. 第三点', { kind: 'numbered', number: '3', spans: [plain('第三点')] }],
    ['3.第三点', { kind: 'paragraph', spans: [plain('3.第三点')] }],
    ['12. **加粗**', { kind: 'numbered', number: '12', spans: [bold('加粗')] }],
    ['a ** b', { kind: 'paragraph', spans: [plain('a ** b')] }],
    ['**a*b**', { kind: 'paragraph', spans: [plain('**a*b**')] }],
    ['**一** 和 **二**', { kind: 'paragraph', spans: [bold('一'), plain(' 和 '), bold('二')] }],
    ['**未闭合', { kind: 'paragraph', spans: [plain('**未闭合')] }],
    ['\u3000 正文 \t', { kind: 'paragraph', spans: [plain('正文')] }],
    ['   ', { kind: 'blank' }],
  ])('%j', (line, block) => expect(parseLine(line)).toEqual(block));

  it('keeps every empty line and cuts only at line feeds', () => {
    expect(parseMarkdownLite('甲\r\n\n\n\n乙').map((b) => b.kind)).toEqual([
      'paragraph',
      'blank',
      'blank',
      'blank',
      'paragraph',
    ]);
  });
});
