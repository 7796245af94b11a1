import { describe, expect, it } from 'vitest';
import resumeFileCases from '../../contract/cases/resume_file.json';
import { ResumeTexts } from './resume';
import { isPdfResume, parseStatusText, resolveFileAddress, uploadFileType, validateResumeFile } from './resumeRules';

const BASE = 'http://127.0.0.1:8765/api/app/';

describe('file address', () => {
  it.each([
    ['an absolute address is kept', 'https://files.example.com/a.pdf', 'https://files.example.com/a.pdf'],
    ['the scheme may be in any case', 'HTTPS://Files.example.com/A.pdf', 'HTTPS://Files.example.com/A.pdf'],
    [
      'a relative path goes on the origin, not under /api/app/',
      'media/resumes/a.pdf',
      'http://127.0.0.1:8765/media/resumes/a.pdf',
    ],
    ['leading slashes become one', '/media/resumes/a.pdf', 'http://127.0.0.1:8765/media/resumes/a.pdf'],
    ['two slashes are a path, not another host', '//cdn/a.pdf', 'http://127.0.0.1:8765/cdn/a.pdf'],
    ['a backslash cannot lead off the origin', '\\\\evil.example/a.pdf', 'http://127.0.0.1:8765///evil.example/a.pdf'],
    [
      'spaces and Chinese are percent-encoded',
      'media/我的 简历.pdf',
      'http://127.0.0.1:8765/media/%E6%88%91%E7%9A%84%20%E7%AE%80%E5%8E%86.pdf',
    ],
    ['no address gives the origin root', undefined, 'http://127.0.0.1:8765/'],
  ])('%s', (_case, fileUrl, expected) => {
    expect(resolveFileAddress({ file_url: fileUrl }, BASE)).toBe(expected);
  });

  it('keeps the text when the base cannot be read', () => {
    expect(resolveFileAddress({ file_url: 'media/a.pdf' }, 'not a url')).toBe('media/a.pdf');
  });
});

describe('is-PDF rule', () => {
  it.each([
    [{ file_type: 'pdf' }, true],
    [{ file_type: 'PDF', name: 'x.png' }, true],
    [{ file_type: 'png', name: 'cv.pdf' }, false],
    [{ file_type: '', name: 'cv.final.PDF' }, true],
    [{ name: 'pdf' }, true],
    [{ name: 'cv.jpg' }, false],
    [{}, false],
  ])('%j → %s', (record, expected) => {
    expect(isPdfResume(record)).toBe(expected);
  });
});

describe('parse status text', () => {
  it.each([
    ['uploaded', '已上传，等待解析'],
    ['completed', '解析完成'],
    ['failed', 'failed'],
    ['', '待解析'],
    [undefined, '待解析'],
  ])('%s → %s', (status, expected) => {
    expect(parseStatusText(status)).toBe(expected);
  });
});

describe('file validation', () => {
  // The same table is run against the service's own check.
  const OUTCOME_TEXTS: Record<string, string | null> = {
    accepted: null,
    too_large: ResumeTexts.tooLarge,
    bad_extension: ResumeTexts.badExtension,
    bad_content: ResumeTexts.badContent,
  };
  it.each(resumeFileCases.cases)('$case', ({ name, size, head_hex, outcome }) => {
    const head = Uint8Array.from(head_hex.match(/../g) ?? [], (byte) => parseInt(byte, 16));
    expect(validateResumeFile({ name, size, head })).toBe(OUTCOME_TEXTS[outcome]);
  });
});

describe('upload file type', () => {
  it.each([
    ['CV.PDF', 'PDF'],
    ['a.b.png', 'png'],
    ['trailing.', 'pdf'],
  ])('%s → %s', (name, expected) => {
    expect(uploadFileType(name)).toBe(expected);
  });
});
