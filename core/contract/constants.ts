// The values the interface shares with the desktop host and the service, read from the one file
// they are all built from.
import constants from '../../contract/constants.json';

/** A resume file may have at most this many bytes (20 MB); exactly this size is accepted. */
export const RESUME_SIZE_LIMIT: number = constants.resume_file.size_limit_bytes;

export interface ResumeFileKind {
  /** Lower-case extension. */
  extension: string;
  contentType: string;
  /** The first bytes every file of this kind starts with. */
  signature: readonly number[];
}

function bytesOfHex(hex: string): number[] {
  return Array.from({ length: hex.length / 2 }, (_, i) => parseInt(hex.slice(2 * i, 2 * i + 2), 16));
}

export const RESUME_FILE_KINDS: readonly ResumeFileKind[] = constants.resume_file.kinds.map((kind) => ({
  extension: kind.extension,
  contentType: kind.content_type,
  signature: bytesOfHex(kind.signature_hex),
}));

const address = constants.service_address;
/** The local reference service, where the interface goes unless it was built for another. */
export const DEFAULT_SERVICE_BASE = `${address.scheme}://${address.host}:${address.port}${address.path}`;

/**
 * Profile completeness: each switched-on module counts its items; an item is the first of its keys
 * whose value is not absent, null or empty text (else the last key's value).
 */
export const COMPLETENESS_MODULES: readonly { key: string; items: readonly (readonly string[])[] }[] =
  constants.profile_completeness.modules;
