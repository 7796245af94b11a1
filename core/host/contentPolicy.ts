// The content security policy the desktop host sends with every file of the interface. The
// interface build writes it next to its files (content-policy.txt); the host reads it from
// there, so it always names the service origin that build was made for.

/** The origins the service may be reached at: a loopback service under either spelling. */
export function serviceOrigins(apiBase: string): string[] {
  let url: URL;
  try {
    url = new URL(apiBase);
  } catch {
    return [];
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return [];
  const origins = [url.origin];
  const port = url.port ? `:${url.port}` : '';
  if (url.hostname === '127.0.0.1') origins.push(`${url.protocol}//localhost${port}`);
  if (url.hostname === 'localhost') origins.push(`${url.protocol}//127.0.0.1${port}`);
  return origins;
}

/**
 * Scripts and styles only from the app's own origin ('wasm-unsafe-eval' lets the PDF reader
 * compile its image decoders; it allows no script text). The service for requests, pictures and
 * audio; blob: and data: where the interface makes its own pictures, sounds and the PDF reader's
 * worker; no plug-ins, no frames, no <base>, no form posts, not embeddable.
 */
export function contentPolicy(apiBase: string): string {
  const service = serviceOrigins(apiBase).join(' ');
  const withService = (sources: string) => (service ? `${sources} ${service}` : sources);
  return [
    "default-src 'self'",
    "script-src 'self' 'wasm-unsafe-eval'",
    "style-src 'self'",
    withService("img-src 'self' blob: data:"),
    withService("media-src 'self' blob: data: mediastream:"),
    "font-src 'self' data:",
    withService("connect-src 'self' blob: data:"),
    "worker-src 'self' blob:",
    "object-src 'none'",
    "frame-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
    "frame-ancestors 'none'",
  ].join('; ');
}
