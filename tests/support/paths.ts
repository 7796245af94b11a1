import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const REPO_ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const BUILD_DIR = process.env.LUMORA_BUILD_DIR ?? path.join(REPO_ROOT, 'build-test');
export const SERVICE_BINARY = path.join(BUILD_DIR, 'service', 'lumora-service');
export const ARTIFACTS_DIR = path.join(REPO_ROOT, 'test-artifacts');
