import { describe, expect, it } from 'vitest';
import { contentPolicy, serviceOrigins } from './contentPolicy';

describe('content security policy of the host', () => {
  it.each([
    ['http://127.0.0.1:8765/api/app/', ['http://127.0.0.1:8765', 'http://localhost:8765']],
    ['http://localhost:9000/api/', ['http://localhost:9000', 'http://127.0.0.1:9000']],
    ['https://api.example.com/app/', ['https://api.example.com']],
    ['https://api.example.com:8443/app/', ['https://api.example.com:8443']],
    ['not a url', []],
    ['file:///etc/', []],
  ])('names the service behind %s', (base, origins) => {
    expect(serviceOrigins(base)).toEqual(origins);
  });

  it('lets scripts and styles come only from the app and the service be reached for data, pictures and sound', () => {
    const directives = new Map(
      contentPolicy('https://api.example.com/app/')
        .split('; ')
        .map((d) => {
          const [name, ...sources] = d.split(' ');
          return [name, sources] as const;
        }),
    );
    expect(directives.get('script-src')).toEqual(["'self'", "'wasm-unsafe-eval'"]);
    expect(directives.get('style-src')).toEqual(["'self'"]);
    for (const name of ['connect-src', 'img-src', 'media-src'])
      expect(directives.get(name)).toContain('https://api.example.com');
    expect(directives.get('worker-src')).toEqual(["'self'", 'blob:']);
    for (const name of ['object-src', 'frame-src', 'base-uri', 'form-action', 'frame-ancestors']) {
      expect(directives.get(name)).toEqual(["'none'"]);
    }
    expect(contentPolicy('not a url')).not.toMatch(/undefined|null/);
  });
});
