import { describe, expect, it } from 'vitest';
import { ResumeTexts } from './resume';
import { isPdfResume, parseStatusText, resolveFileAddress, uploadFileType, validateResumeFile } from './resumeRules';

const BASE = 'http://127.0.0.1:8765/api/app/';
const LIMIT = 20_971_520;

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
  const PDF = [0x25, 0x50, 0x44, 0x46, 0x2d, 0x31, 0x2e, 0x34];
  const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  const JPG = [0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 0x4a, 0x46];
  it.each<[string, string, number, number[], string | null]>([
    ['exactly 20 MB passes', 'cv.pdf', LIMIT, PDF, null],
    ['one byte more fails on size before anything else', 'cv.jpeg', LIMIT + 1, [], ResumeTexts.tooLarge],
    ['upper-case extension passes', 'CV.PDF', 10, PDF, null],
    ['png', 'a.png', 10, PNG, null],
    ['jpg', 'a.JPG', 10, JPG, null],
    ['jpeg is not accepted', 'photo.jpeg', 10, JPG, ResumeTexts.badExtension],
    ['a name without a dot', 'resume', 10, PDF, ResumeTexts.badExtension],
    ['a JPEG named .png', 'a.png', 10, JPG, ResumeTexts.badContent],
    ['a two-byte .pdf', 'a.pdf', 2, [0x25, 0x50], ResumeTexts.badContent],
    ['three of four PDF bytes', 'a.pdf', 3, [0x25, 0x50, 0x44], ResumeTexts.badContent],
    ['a PNG named .pdf', 'a.pdf', 10, PNG, ResumeTexts.badContent],
    ['an empty file', 'a.jpg', 0, [], ResumeTexts.badContent],
  ])('%s', (_case, name, size, head, expected) => {
    expect(validateResumeFile({ name, size, head: Uint8Array.from(head) })).toBe(expected);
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
